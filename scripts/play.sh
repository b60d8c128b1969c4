#!/usr/bin/env bash
# Builds Vantor, writes the sample data set and starts the game in a window.
# Extra arguments go to the game, e.g. scripts/play.sh --tedlevel 0
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
cmake --build build -j "$(nproc)" --target vantor sample_data
cd build/data
exec ../vantor --windowed "$@"

#!/usr/bin/env bash
# Builds Vantor, writes the sample data set and starts the game in a window.
# Extra arguments go to the game, e.g. scripts/play.sh --tedlevel 1 --hard;
# without any it starts at the title.
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a display the media layer would draw into this terminal instead.
if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found: start Vantor from a desktop session, or set SDL_VIDEODRIVER." >&2
  exit 1
fi

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target vantor sample_data
cd build/data
exec ../vantor --windowed "$@"

#!/usr/bin/env bash
# Builds Vantor and runs every test: once as released, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
jobs=$(nproc)

run_pass() {
  local dir=$1; shift
  # Tests and benchmarks switched on explicitly: a cache left by another
  # configuration must not build a pass without them.
  cmake -S . -B "$dir" -G Ninja -DVANTOR_TESTS=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600 </dev/null)
}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
run_pass build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_BENCH=ON
source scripts/sanitizers.sh
run_pass build-asan "${sanitizer_cmake_args[@]}"

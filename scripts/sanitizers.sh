# shellcheck shell=bash disable=SC2034  # sourced: the callers read the array
# Sourced by the scripts that build or run the sanitized game: one place for
# the build's options and the runtime's settings.

# Debug keeps the reports' stacks readable; benchmarks are not timed here.
sanitizer_cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF)

# Any report stops the program, so a failure can never pass unseen.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

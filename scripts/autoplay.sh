#!/usr/bin/env bash
# Builds the game under AddressSanitizer and UndefinedBehaviorSanitizer and
# lets automatic play loose on every map of the sample data set, headless,
# for a minute each on the hard setting. Prints one line per map; any crash,
# sanitizer report or error exit fails the run.
#
#   scripts/autoplay.sh [-s seconds] [-j parallel runs] [map ...]
#
# Without maps it plays every map the built data set holds. Each run's output
# stays in build-asan/autoplay/mapN.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=1
while getopts "s:j:" opt; do
  case $opt in
    s) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-s seconds] [-j parallel runs] [map ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $seconds =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]] || { echo "seconds and runs must be positive numbers" >&2; exit 2; }

scripts/deps.sh
source scripts/sanitizers.sh
# The same configuration as the sanitized test pass, so the two share one tree.
cmake -S . -B build-asan -G Ninja -DVANTOR_TESTS=ON "${sanitizer_cmake_args[@]}" >/dev/null
cmake --build build-asan -j "$(nproc)" --target vantor sample_data

data=build-asan/data
logs=build-asan/autoplay
mkdir -p "$logs"

# The map header: a 2-byte tag, then one 32-bit offset per map, negative
# where the map is absent.
mapfile -t held < <(od -An -v -t d4 -j 2 "$data/maphead.qvd" | tr -s ' ' '\n' | grep -v '^$' |
                    awk '$1 >= 0 { print NR - 1 }')
[ ${#held[@]} -gt 0 ] || { echo "no map found in $data/maphead.qvd" >&2; exit 1; }
maps=("$@")
[ ${#maps[@]} -gt 0 ] || maps=("${held[@]}")
for m in "${maps[@]}"; do
  [[ " ${held[*]} " == *" $m "* ]] || { echo "map $m is not in the data set (it holds: ${held[*]})" >&2; exit 2; }
done

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Plays one map; writes its verdict line to $logs/mapN.result.
play_map() {
  local map=$1 log=$logs/map$1.log config rc start elapsed verdict
  config=$(mktemp -d)
  start=$SECONDS
  set +e
  # SIGTERM reaches the game as a quit request: it shuts down as a player's
  # quit would, so the sanitizers see the way out too.
  (cd "$data" && exec timeout -k 20 "$seconds" ../vantor --tedlevel "$map" --hard --nowait --autoplay \
                     --configdir "$config") >"$log" 2>&1 </dev/null
  rc=$?
  set -e
  elapsed=$((SECONDS - start))
  rm -rf "$config"
  if grep -q -E 'ERROR: AddressSanitizer|runtime error:|UndefinedBehaviorSanitizer|LeakSanitizer' "$log"; then
    verdict="FAIL  sanitizer report after ${elapsed}s"
  elif [ $rc -eq 124 ]; then
    verdict="ok    played ${seconds}s"
  elif [ $rc -eq 0 ]; then
    verdict="ok    the game ended by itself after ${elapsed}s"
  elif [ $rc -gt 128 ] && [ $rc -ne 137 ]; then
    verdict="FAIL  killed by signal $((rc - 128)) after ${elapsed}s"
  elif [ $rc -eq 137 ]; then
    verdict="FAIL  did not quit when asked; killed"
  else
    verdict="FAIL  exit $rc after ${elapsed}s: $(grep -v '^\s*$' "$log" | tail -n 1)"
  fi
  printf 'map %2d  %s\n' "$map" "$verdict" >"$logs/map$map.result"
}

echo "Automatic play, ${seconds}s a map: ${maps[*]}"
running=0
for m in "${maps[@]}"; do
  play_map "$m" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for m in "${maps[@]}"; do
  cat "$logs/map$m.result"
  grep -q '^map *[0-9]*  FAIL' "$logs/map$m.result" && failed=1
done
if [ $failed -ne 0 ]; then
  echo "Automatic play failed; the logs are in $logs/." >&2
  exit 1
fi
echo "Automatic play: every map ran clean."

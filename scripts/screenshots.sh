#!/usr/bin/env bash
# Takes the README's pictures: starts the game under Xvfb on a few levels of
# the sample data set, walks a few steps where the start shows little, and
# keeps one small PNG of each in docs/shots/.
#
#   scripts/screenshots.sh [-d display number]
set -euo pipefail
cd "$(dirname "$0")/.."

display=99
while getopts "d:" opt; do
  case $opt in
    d) display=$OPTARG ;;
    *) echo "usage: $0 [-d display number]" >&2; exit 2 ;;
  esac
done
[[ $display =~ ^[0-9]+$ ]] || { echo "the display is a number" >&2; exit 2; }

scripts/deps.sh xvfb x11-utils xdotool imagemagick
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vantor sample_data

out=$PWD/docs/shots
mkdir -p "$out"
scratch=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export DISPLAY=:$display SDL_AUDIODRIVER=dummy
Xvfb "$DISPLAY" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Holds each key of "key:seconds ..." in turn.
walk() {
  local step key held
  for step in "$@"; do
    key=${step%%:*}
    held=${step#*:}
    xdotool keydown "$key"
    sleep "$held"
    xdotool keyup "$key"
  done
}

# shot <file name> <map> [key:seconds ...]
shot() {
  local name=$1 map=$2 window
  shift 2
  (cd build/data && exec ../vantor --tedlevel "$map" --nowait --windowed --configdir "$scratch") \
    >"$scratch/game.log" 2>&1 </dev/null &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --name '^Vantor$' | head -n 1) || true
  if [ -z "$window" ]; then
    echo "map $map: the game opened no window:" >&2
    cat "$scratch/game.log" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 3  # the level's set-up and the fade in
  walk "$@"
  sleep 1
  import -window "$window" "$scratch/full.png"
  # The game draws with 256 colours: a palette PNG keeps every pixel.
  convert "$scratch/full.png" -colors 256 PNG8:"$out/$name.png"
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  echo "$name.png: map $map, $(stat -c %s "$out/$name.png") bytes"
}

# The walks suit the maps as they are drawn: a map redrawn may need new ones.
shot depot-day 1 Right:0.72 space:0.3 Up:0.8 space:0.3 Up:1.6 Right:0.2  # east into the courtyard
shot armoury-hall 4                                                        # a hall under hanging lamps
shot night-garden 12
shot cellar-flooded 10 Right:0.7 Up:0.5
shot boss-hall 13 Up:2.6 space:0.3 Up:0.6                                 # north through the door to the boss
shot sunset-deck 15

#!/usr/bin/env bash
# Rewrites the frame net's checksums (tests/golden/render_frames.txt) from
# the renderer as it stands, after a sample map changed on purpose. The net
# is run once in the release tree, whose data set holds the stored
# lightmaps; entries of maps that are gone are dropped. Check the diff: only
# the changed maps' lines should move.
#   scripts/frame_net_update.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" -G Ninja -DVANTOR_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target render_frames_test
(cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VANTOR_UPDATE_GOLDEN=1 \
  ./render_frames_test --gtest_filter='FrameNet.*')
git --no-pager diff --stat -- tests/golden/render_frames.txt

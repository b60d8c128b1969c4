#!/usr/bin/env bash
# Compares the lit view's frame time of two source trees, each built in a
# few placements of its code (function and loop alignments), since where the
# code falls can move a frame by several per cent:
#
#   scripts/bench_placements.sh OLD_TREE NEW_TREE [size] [rounds] [core]
#
# Each build's render_bench runs in turns on one core; for each pose it
# prints, per placement, the median over the rounds of new / old.
set -euo pipefail
old=$(realpath "$1") new=$(realpath "$2")
size=${3:-640x400} rounds=${4:-6} core=${5:-5}
placements=("" "-falign-functions=64" "-falign-loops=32")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

builds=()
for tree in old new; do
  src=${!tree}
  for i in "${!placements[@]}"; do
    dir="$work/$tree-$i"
    cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_TESTS=OFF -DVANTOR_BENCH=ON \
      "-DCMAKE_CXX_FLAGS=${placements[$i]}" >/dev/null
    # The bench reads its build's data set: the first build's serves all.
    if [ ${#builds[@]} -eq 0 ]; then
      cmake --build "$dir" --target render_bench sample_data >/dev/null
    else
      cmake --build "$dir" --target render_bench >/dev/null
      ln -sfn "${builds[0]}/data" "$dir/data"
    fi
    builds+=("$dir")
  done
done

export SDL_VIDEODRIVER=dummy
for round in $(seq "$rounds"); do
  for dir in "${builds[@]}"; do
    (cd "$dir" && taskset -c "$core" ./render_bench --res "$size" --benchmark_filter=stored \
      --benchmark_min_time=0.3 2>/dev/null | grep '^ThreeDRefresh' > "$dir/round-$round")
  done
done

python3 - "$work" "$rounds" "${#placements[@]}" "${placements[@]}" <<'PY'
import re, statistics, sys
work, rounds, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
names = [p or "plain" for p in sys.argv[4:4 + n]]
def medians(tree, i, r):
    out = {}
    for line in open(f"{work}/{tree}-{i}/round-{r}"):
        m = re.match(r"\S+/(\S+)\s.*? median_ms=([0-9.]+)", line)
        if m:
            out[m.group(1)] = float(m.group(2))
    return out
runs = {(t, i): [medians(t, i, r) for r in range(1, rounds + 1)] for t in ("old", "new") for i in range(n)}
print("pose".ljust(16) + "".join(name.rjust(22) for name in names))
for pose in sorted(runs[("old", 0)][0]):
    cells = []
    for i in range(n):
        ratios = [new[pose] / old[pose] for old, new in zip(runs[("old", i)], runs[("new", i)])]
        cells.append(f"{100 * (statistics.median(ratios) - 1):+.1f}%".rjust(22))
    print(pose.ljust(16) + "".join(cells))
PY

#!/usr/bin/env bash
# Times the energy layouts against python3-igraph on connected random networks of 1,000 and
# 5,000 vertices (a random tree plus random edges, three lines per vertex), generated once
# into BUILD_DIR/bench-data:
#   - Fruchterman-Reingold in 2D (build/release/bench/layout_net frucht), on one thread and
#     on every core, against igraph's layout_fruchterman_reingold with the same number of
#     iterations: grid=False (every pair, as ours) and igraph's default (grid="auto", which
#     above 1,000 vertices only lets near vertices repel);
#   - Kamada-Kawai (layout_net kamada) against igraph's layout_kamada_kawai with as many
#     iterations as ours made and epsilon=0.
# Each side reads the network first, untimed, and starts from random positions. The pair
# runs RUNS times alternately; prints the median seconds of each and the ratios
# (igraph time / omrex time: above 1 means omrex is faster).
#
# usage: bench/layout_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
RUNS=${2:-3}
PROGRAM="$BUILD/bench/layout_net"
bench_require "$PROGRAM" "$BUILD" layout_net

# A connected random network of n vertices: vertex v > 1 joined to a random earlier one,
# then random edges up to 3 n lines.
layout_network() {
  local n=$1 file="$BUILD/bench-data/layout_$1.net"
  mkdir -p "$BUILD/bench-data"
  if [ ! -s "$file" ]; then
    "$PY" - "$file" "$n" <<'EOF'
import random, sys
path, n = sys.argv[1], int(sys.argv[2])
rng = random.Random(20261213)
lines = [(rng.randrange(1, v), v) for v in range(2, n + 1)]
while len(lines) < 3 * n:
    a, b = rng.randrange(1, n + 1), rng.randrange(1, n + 1)
    if a != b:
        lines.append((a, b))
with open(path, "w", encoding="utf-8", newline="\n") as f:
    f.write("*Vertices %d\n*Edges\n" % n)
    f.write("".join("%d %d 1\n" % l for l in lines))
EOF
  fi
  echo "$file"
}

IGRAPH_LAYOUT='
import sys, time
import igraph
what, path, iterations = sys.argv[1], sys.argv[2], int(sys.argv[3])
g = igraph.Graph.Read(path)
t0 = time.perf_counter()
if what == "frucht":
    g.layout_fruchterman_reingold(niter=iterations, grid=False)
elif what == "frucht-grid":
    g.layout_fruchterman_reingold(niter=iterations)
else:
    g.layout_kamada_kawai(maxiter=iterations, epsilon=0)
print("seconds: %.3f" % (time.perf_counter() - t0))
'

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

for N in 1000 5000; do
  FILE=$(layout_network "$N")
  echo "network: $FILE ($N vertices, $((3 * N)) edges)"
  declare -a fr1=() frall=() kk1=() kkall=() igfr=() igfrgrid=() igkk=()
  run_ours() {
    bench_run "$PROGRAM" frucht "$FILE" 1
    fr1+=("$(bench_field seconds)"); FR_IT=$(bench_field iterations)
    bench_run "$PROGRAM" frucht "$FILE" 0
    frall+=("$(bench_field seconds)")
    bench_run "$PROGRAM" kamada "$FILE" 1
    kk1+=("$(bench_field seconds)"); KK_IT=$(bench_field iterations)
    KK_STRESS="$(bench_field "stress at the start") -> $(bench_field stress)"
    bench_run "$PROGRAM" kamada "$FILE" 0
    kkall+=("$(bench_field seconds)")
  }
  run_igraph() {
    bench_run "$PY" -c "$IGRAPH_LAYOUT" frucht "$FILE" "$FR_IT"
    igfr+=("$(bench_field seconds)")
    bench_run "$PY" -c "$IGRAPH_LAYOUT" frucht-grid "$FILE" "$FR_IT"
    igfrgrid+=("$(bench_field seconds)")
    bench_run "$PY" -c "$IGRAPH_LAYOUT" kamada "$FILE" "$KK_IT"
    igkk+=("$(bench_field seconds)")
  }
  run_ours  # the first run tells the iteration counts
  run_igraph
  for ((r = 2; r <= RUNS; r++)); do
    if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  done
  echo "  Fruchterman-Reingold: $FR_IT iterations; Kamada-Kawai: $KK_IT iterations (stress $KK_STRESS)"
  echo "  seconds, median [least .. most] of $RUNS runs:"
  echo "    Fruchterman-Reingold  omrex 1 thread      $(bench_stats "${fr1[@]}")"
  echo "                          omrex every core    $(bench_stats "${frall[@]}")"
  echo "                          igraph, every pair  $(bench_stats "${igfr[@]}")"
  echo "                          igraph, grid=auto   $(bench_stats "${igfrgrid[@]}")"
  echo "    Kamada-Kawai          omrex 1 thread      $(bench_stats "${kk1[@]}")"
  echo "                          omrex every core    $(bench_stats "${kkall[@]}")"
  echo "                          igraph              $(bench_stats "${igkk[@]}")"
  f1=$(bench_median "${fr1[@]}") fa=$(bench_median "${frall[@]}")
  k1=$(bench_median "${kk1[@]}") ka=$(bench_median "${kkall[@]}")
  gf=$(bench_median "${igfr[@]}") gg=$(bench_median "${igfrgrid[@]}") gk=$(bench_median "${igkk[@]}")
  echo "  speed ratios (igraph time / omrex time):"
  echo "    Fruchterman-Reingold, 1 thread:   $(ratio "$gf" "$f1") (igraph grid=auto: $(ratio "$gg" "$f1"))"
  echo "    Fruchterman-Reingold, every core: $(ratio "$gf" "$fa") (igraph grid=auto: $(ratio "$gg" "$fa"))"
  echo "    Kamada-Kawai, 1 thread:           $(ratio "$gk" "$k1")"
  echo "    Kamada-Kawai, every core:         $(ratio "$gk" "$ka")"
done

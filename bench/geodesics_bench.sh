#!/usr/bin/env bash
# Times Geodesics Matrices (GEODES) against python3-igraph's distances() from every vertex
# on a random network of VERTICES vertices and ARCS valued arcs (bench/net_read.sh's
# generator): build/release/bench/geodesics_net makes the lengths network (a line for every
# ordered pair) and the counts network, igraph the matrix of lengths as its Python lists.
# Each side reads the network first, untimed. The pair runs RUNS times alternately: ours
# then igraph's in odd runs, igraph's then ours in even runs. Prints the median, least and
# most time and peak resident set size of each side and their ratios, and checks that both
# found the same reachable ordered pairs of distinct vertices and the same sum of lengths.
#
# usage: bench/geodesics_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-5000}
M=${3:-50000}
RUNS=${4:-5}
PROGRAM="$BUILD/bench/geodesics_net"
bench_require "$PROGRAM" "$BUILD" geodesics_net

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
cat "$FILE" >/dev/null
bench_load before

IGRAPH_GEODESICS='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
t0 = time.perf_counter()
d = g.distances(mode="out")
t1 = time.perf_counter()
inf = float("inf")
pairs = total = 0
for i, row in enumerate(d):
    for j, x in enumerate(row):
        if i != j and x != inf:
            pairs += 1
            total += int(x)
print("reachable pairs:", pairs)
print("sum of lengths:", total)
print("geodesics seconds: %.3f" % (t1 - t0))
'

KEYS=("reachable pairs" "sum of lengths")
ours_s=() ours_kb=() ig_s=() ig_kb=()
declare -A ours_c ig_c
run_ours() {
  bench_run "$PROGRAM" "$FILE"
  ours_s+=("$(bench_field "geodesics seconds")") ours_kb+=("$RUN_KB")
  for k in "${KEYS[@]}"; do ours_c[$k]=$(bench_field "$k"); done
  LINES="lengths $(bench_field "lengths lines"), counts $(bench_field "counts lines")"
}
run_igraph() {
  bench_run "$PY" -c "$IGRAPH_GEODESICS" "$FILE"
  ig_s+=("$(bench_field "geodesics seconds")") ig_kb+=("$RUN_KB")
  for k in "${KEYS[@]}"; do ig_c[$k]=$(bench_field "$k"); done
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  echo "run $r: omrex ${ours_s[-1]} s $((ours_kb[-1] / 1024)) MB, igraph ${ig_s[-1]} s $((ig_kb[-1] / 1024)) MB"
done
for k in "${KEYS[@]}"; do
  if [ "${ours_c[$k]}" != "${ig_c[$k]}" ]; then
    echo "the programs disagree on $k: omrex ${ours_c[$k]}, igraph ${ig_c[$k]}" >&2
    exit 1
  fi
  echo "$k: ${ours_c[$k]} (both)"
done
echo "result lines (omrex): $LINES"
echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  geodesics  omrex  $(bench_stats "${ours_s[@]}")"
echo "             igraph $(bench_stats "${ig_s[@]}")"
awk -v o="$(bench_median "${ours_s[@]}")" -v i="$(bench_median "${ig_s[@]}")" \
    -v ok="$(bench_median "${ours_kb[@]}")" -v ik="$(bench_median "${ig_kb[@]}")" 'BEGIN {
  printf "peak memory of the process (median): omrex %.1f MB, igraph %.1f MB\n", ok / 1024, ik / 1024
  printf "speed ratio (igraph time / omrex time): %.2f\n", (o > 0 ? i / o : 0)
  printf "memory ratio (omrex peak / igraph peak): %.2f\n", (ik > 0 ? ok / ik : 0)
}'
bench_load after

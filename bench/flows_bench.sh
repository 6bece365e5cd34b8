#!/usr/bin/env bash
# Times the bicomponents and the maximum flow between two vertices on the benchmark network
# of bench/net_read.sh (by default 100000 vertices and 1000000 valued arcs) against
# python3-igraph's biconnected_components() and maxflow_value(capacity=weight) in the same
# run, alternately (ours then igraph's in odd runs, the reverse in even runs), and the line
# and vertex islands alone. Each side reads the network first, untimed; our bicomponents
# are timed with the building of the adjacency index, which igraph has made when it read
# the graph. Checks that both sides find as many bicomponents and the same flow, and prints
# medians [least .. most], peak memory and the ratios.
#
# usage: bench/flows_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS] [SOURCE] [SINK]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-100000}
M=${3:-1000000}
RUNS=${4:-5}
SOURCE=${5:-1}
SINK=${6:-2}
PROGRAM="$BUILD/bench/flows_bench"
bench_require "$PROGRAM" "$BUILD" flows_bench

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
cat "$FILE" >/dev/null

IGRAPH='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
source, sink = int(sys.argv[2]) - 1, int(sys.argv[3]) - 1
t0 = time.perf_counter()
components = g.biconnected_components(return_articulation_points=False)
t1 = time.perf_counter()
print("bicomponents: %d" % len(components))
print("bicomponents seconds: %.3f" % (t1 - t0))
t0 = time.perf_counter()
flow = g.maxflow_value(source, sink, capacity="weight")
t1 = time.perf_counter()
print("maximum flow: %.6f" % flow)
print("maxflow seconds: %.3f" % (t1 - t0))
'

ours_bic=() ours_flow=() ours_kb=() ig_bic=() ig_flow=() ig_kb=() islands=() vislands=()
run_ours() {
  bench_run "$PROGRAM" "$FILE" "$SOURCE" "$SINK"
  ours_bic+=("$(bench_field "bicomponents with index seconds")")
  ours_flow+=("$(bench_field "maxflow seconds")")
  islands+=("$(bench_field "line islands seconds")")
  vislands+=("$(bench_field "vertex islands seconds")")
  ours_kb+=("$RUN_KB")
  ours_count=$(bench_field "bicomponents") ours_value=$(bench_field "maximum flow")
  ours_index=$(bench_field "index seconds") ours_only=$(bench_field "bicomponents seconds")
  island_count=$(bench_field "line islands") vertex_count=$(bench_field "vertex islands")
}
run_igraph() {
  bench_run "$PY" -c "$IGRAPH" "$FILE" "$SOURCE" "$SINK"
  ig_bic+=("$(bench_field "bicomponents seconds")") ig_flow+=("$(bench_field "maxflow seconds")")
  ig_kb+=("$RUN_KB")
  ig_count=$(bench_field "bicomponents") ig_value=$(bench_field "maximum flow")
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  echo "run $r: bicomponents omrex ${ours_bic[-1]} s (index $ours_index s), igraph ${ig_bic[-1]} s;" \
       "maximum flow omrex ${ours_flow[-1]} s, igraph ${ig_flow[-1]} s"
done
if [ "$ours_count" != "$ig_count" ]; then
  echo "the programs disagree on the bicomponents: omrex $ours_count, igraph $ig_count" >&2
  exit 1
fi
if ! awk -v a="$ours_value" -v b="$ig_value" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1e-6 * (a < 0 ? -a : a) + 1e-6) }'; then
  echo "the programs disagree on the maximum flow: omrex $ours_value, igraph $ig_value" >&2
  exit 1
fi
echo "bicomponents of two or more vertices: $ours_count (both); maximum flow $SOURCE -> $SINK: omrex $ours_value, igraph $ig_value"
echo "line islands [2,100]: $island_count; vertex islands by degree [1,100]: $vertex_count"
echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  bicomponents (with index)  omrex  $(bench_stats "${ours_bic[@]}")"
echo "  biconnected_components     igraph $(bench_stats "${ig_bic[@]}")"
echo "  maximum flow               omrex  $(bench_stats "${ours_flow[@]}")"
echo "  maxflow_value              igraph $(bench_stats "${ig_flow[@]}")"
echo "  line islands               omrex  $(bench_stats "${islands[@]}")"
echo "  vertex islands             omrex  $(bench_stats "${vislands[@]}")"
awk -v ob="$(bench_median "${ours_bic[@]}")" -v ib="$(bench_median "${ig_bic[@]}")" \
    -v of="$(bench_median "${ours_flow[@]}")" -v if_="$(bench_median "${ig_flow[@]}")" \
    -v ok="$(bench_median "${ours_kb[@]}")" -v ik="$(bench_median "${ig_kb[@]}")" 'BEGIN {
  printf "peak memory of the process (median): omrex %.1f MB, igraph %.1f MB\n", ok / 1024, ik / 1024
  printf "bicomponents speed ratio (igraph time / omrex time): %.2f\n", (ob > 0 ? ib / ob : 0)
  printf "maximum flow speed ratio (igraph time / omrex time): %.2f\n", (of > 0 ? if_ / of : 0)
}'

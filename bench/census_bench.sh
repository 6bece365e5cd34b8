#!/usr/bin/env bash
# Times the triadic census and the degree assortativity (Output-Input) on a benchmark
# network of bench_common.sh (1,000,000 arcs by default) against python3-igraph's
# triad_census and assortativity_degree(directed=True), which pairs the out-degree of each
# arc's tail with the in-degree of its head as Output-Input does. build/release/bench/
# census_bench_net reads the network, untimed, and times each step from a network whose
# adjacency index is not built yet (as a command right after a read finds it), and again
# with the index built (assortativity: the fastest of five calls on each side, once the
# index is built). igraph's census counts multiple arcs apart, so its graph is
# simplified first, untimed (our census reads the network as a relation). The pair runs
# RUNS times alternately: ours then igraph's in odd runs, igraph's then ours in even runs.
# Prints the median, least and most time of each step, the ratios, and checks that both
# sides found the same 16 counts and the same coefficient.
#
# usage: bench/census_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-100000}
M=${3:-1000000}
RUNS=${4:-5}
PROGRAM="$BUILD/bench/census_bench_net"
bench_require "$PROGRAM" "$BUILD" census_bench_net

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
cat "$FILE" >/dev/null

IGRAPH_CENSUS='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
print("vertices:", g.vcount())
print("lines:", g.ecount())
best = 1e9
for k in range(5):
    t0 = time.perf_counter()
    r = g.assortativity_degree(directed=True)
    best = min(best, time.perf_counter() - t0)
print("assortativity: %.12f" % r)
print("assortativity seconds: %.5f" % best)
g.simplify(multiple=True, loops=True)
t0 = time.perf_counter()
census = g.triad_census()
t1 = time.perf_counter()
for name, count in zip(["003", "012", "102", "021D", "021U", "021C", "111D", "111U", "030T",
                        "030C", "201", "120D", "120U", "120C", "210", "300"], list(census)):
    print("triads %s: %d" % (name, count))
print("census seconds: %.4f" % (t1 - t0))
'

ours_census=() ours_warm=() ours_assort=() ours_assort_warm=() ig_census=() ig_assort=()
counts() { printf '%s\n' "$RUN_OUTPUT" | grep '^triads '; }
run_ours() {
  bench_run "$PROGRAM" "$FILE"
  ours_census+=("$(bench_field "census seconds")") ours_warm+=("$(bench_field "census seconds, index built")")
  ours_assort+=("$(bench_field "assortativity seconds")")
  ours_assort_warm+=("$(bench_field "assortativity seconds, index built")")
  ours_counts=$(counts) ours_r=$(bench_field "assortativity")
}
run_igraph() {
  bench_run "$PY" -c "$IGRAPH_CENSUS" "$FILE"
  ig_census+=("$(bench_field "census seconds")") ig_assort+=("$(bench_field "assortativity seconds")")
  ig_counts=$(counts) ig_r=$(bench_field "assortativity")
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  echo "run $r: census omrex ${ours_census[-1]} s, igraph ${ig_census[-1]} s;" \
       "assortativity omrex ${ours_assort[-1]} s (${ours_assort_warm[-1]} s with the index), igraph ${ig_assort[-1]} s"
done
if [ "$ours_counts" != "$ig_counts" ]; then
  echo "the programs disagree on the census:" >&2
  diff <(echo "$ours_counts") <(echo "$ig_counts") >&2 || true
  exit 1
fi
if ! awk -v a="$ours_r" -v b="$ig_r" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1e-9) }'; then
  echo "the programs disagree on the assortativity: omrex $ours_r, igraph $ig_r" >&2
  exit 1
fi
echo "census: the same 16 counts on both sides; assortativity: omrex $ours_r, igraph $ig_r"

echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  census                          omrex  $(bench_stats "${ours_census[@]}")"
echo "  census, index built             omrex  $(bench_stats "${ours_warm[@]}")"
echo "  triad_census                    igraph $(bench_stats "${ig_census[@]}")"
echo "  assortativity                   omrex  $(bench_stats "${ours_assort[@]}")"
echo "  assortativity, index built      omrex  $(bench_stats "${ours_assort_warm[@]}")"
echo "  assortativity_degree            igraph $(bench_stats "${ig_assort[@]}")"
awk -v oc="$(bench_median "${ours_census[@]}")" -v ow="$(bench_median "${ours_warm[@]}")" \
    -v ic="$(bench_median "${ig_census[@]}")" -v oa="$(bench_median "${ours_assort[@]}")" \
    -v oaw="$(bench_median "${ours_assort_warm[@]}")" -v ia="$(bench_median "${ig_assort[@]}")" 'BEGIN {
  printf "census speed ratio (igraph time / omrex time):               %.2f\n", (oc > 0 ? ic / oc : 0)
  printf "census speed ratio, index built:                             %.2f\n", (ow > 0 ? ic / ow : 0)
  printf "assortativity speed ratio (igraph time / omrex time):        %.2f\n", (oa > 0 ? ia / oa : 0)
  printf "assortativity speed ratio, index built:                      %.2f\n", (oaw > 0 ? ia / oaw : 0)
}'

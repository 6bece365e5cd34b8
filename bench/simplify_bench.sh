#!/usr/bin/env bash
# Times Remove > Multiple Lines > Sum Values (SIMPLS) on the benchmark network of
# bench/net_read.sh against python3-igraph's simplify(multiple=True, loops=False,
# combine_edges="sum"), which merges parallel arcs the same way and, like SIMPLS, keeps
# loops: build/release/bench/simplify_net works in place, as igraph's simplify does. Each
# side reads the network first, untimed. The pair runs RUNS times alternately: ours then
# igraph's in odd runs, igraph's then ours in even runs. Prints the median, least and most
# time, the median peak resident set size of each process and the ratios, checks that both
# sides kept the same number of lines and the same sum of values, and then times SIMPLS on a
# copy (the menu's Yes) and SIMPLS and BATOESUM on a star of a million leaves, each joined
# to the centre by four lines.
#
# usage: bench/simplify_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-1000000}
M=${3:-10000000}
RUNS=${4:-5}
PROGRAM="$BUILD/bench/simplify_net"
bench_require "$PROGRAM" "$BUILD" simplify_net

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
cat "$FILE" >/dev/null

IGRAPH_SIMPLIFY='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
print("vertices:", g.vcount())
print("lines:", g.ecount())
t0 = time.perf_counter()
g.simplify(multiple=True, loops=False, combine_edges="sum")
t1 = time.perf_counter()
print("lines after:", g.ecount())
print("value sum: %.3f" % sum(g.es["weight"]))
print("simplify seconds: %.3f" % (t1 - t0))
'

ours=() ours_kb=() ig=() ig_kb=()
run_ours() {
  bench_run "$PROGRAM" "$FILE"
  ours+=("$(bench_field "simplify seconds")") ours_kb+=("$RUN_KB")
  ours_lines=$(bench_field "lines after") ours_sum=$(bench_field "value sum")
}
run_igraph() {
  bench_run "$PY" -c "$IGRAPH_SIMPLIFY" "$FILE"
  ig+=("$(bench_field "simplify seconds")") ig_kb+=("$RUN_KB")
  ig_lines=$(bench_field "lines after") ig_sum=$(bench_field "value sum")
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  echo "run $r: SIMPLS omrex ${ours[-1]} s, igraph simplify ${ig[-1]} s"
done
if [ "$ours_lines" != "$ig_lines" ]; then
  echo "the programs disagree on the lines kept: omrex $ours_lines, igraph $ig_lines" >&2
  exit 1
fi
# The sums are added in different orders; they agree to far more than the printed digits.
if ! awk -v a="$ours_sum" -v b="$ig_sum" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1e-9 * (a < 0 ? -a : a) + 0.01) }'; then
  echo "the programs disagree on the sum of values: omrex $ours_sum, igraph $ig_sum" >&2
  exit 1
fi
echo "lines kept: $ours_lines (both); sum of values: omrex $ours_sum, igraph $ig_sum"

echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  SIMPLS in place  omrex  $(bench_stats "${ours[@]}")"
echo "  simplify         igraph $(bench_stats "${ig[@]}")"
awk -v o="$(bench_median "${ours[@]}")" -v i="$(bench_median "${ig[@]}")" \
    -v ok="$(bench_median "${ours_kb[@]}")" -v ik="$(bench_median "${ig_kb[@]}")" 'BEGIN {
  printf "peak memory of the process (median): omrex %.1f MB, igraph %.1f MB\n", ok / 1024, ik / 1024
  printf "SIMPLS speed ratio (igraph time / omrex time): %.2f\n", (o > 0 ? i / o : 0)
  printf "memory ratio (omrex peak / igraph peak):       %.2f\n", (ik > 0 ? ok / ik : 0)
}'

bench_run "$PROGRAM" "$FILE" copy
echo "SIMPLS on a copy: $(bench_field "simplify seconds") s, peak memory $((RUN_KB / 1024)) MB"
bench_run "$PROGRAM" --star 1000000
echo "star of 1000000 leaves, $(bench_field "star lines") lines:" \
     "SIMPLS $(bench_field "star simplify seconds") s ($(bench_field "star lines after simplify") lines left)," \
     "BATOESUM $(bench_field "star pairing seconds") s ($(bench_field "star lines after pairing") lines left)"

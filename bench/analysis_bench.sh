#!/usr/bin/env bash
# Times weak plus strong components and the Info report on the benchmark network of
# bench/net_read.sh against python3-igraph: build/release/bench/analysis_net against
# igraph's connected_components (weak, then strong) and the same counts as the Info report
# taken with igraph and numpy (vertices, arcs, loops, multiple lines, lines of value 1,
# densities, average degree and the ten highest values in a full sort). Each side reads
# the network first, untimed. The pair runs RUNS times alternately: ours then igraph's in
# odd runs, igraph's then ours in even runs. Prints the median, least and most time of
# each step, the median peak resident set size of each process and the ratios, and checks
# that both sides found the same counts.
#
# usage: bench/analysis_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-1000000}
M=${3:-10000000}
RUNS=${4:-5}
PROGRAM="$BUILD/bench/analysis_net"
bench_require "$PROGRAM" "$BUILD" analysis_net

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
cat "$FILE" >/dev/null
bench_load before

IGRAPH_ANALYSIS='
import sys, time
import igraph
import numpy as np
g = igraph.Graph.Read(sys.argv[1])
print("vertices:", g.vcount())
print("lines:", g.ecount())

t0 = time.perf_counter()
weak = g.connected_components(mode="weak")
strong = g.connected_components(mode="strong")
weak_largest, strong_largest = max(weak.sizes()), max(strong.sizes())
t1 = time.perf_counter()

# The counts of the Info report: every line of the benchmark network is an arc.
n, m = g.vcount(), g.ecount()
values = np.array(g.es["weight"], dtype=np.float64)
loops = int(np.count_nonzero(np.array(g.is_loop(), dtype=bool)))
multiple = int(np.count_nonzero(np.array(g.is_multiple(), dtype=bool)))
value1 = int(np.count_nonzero(values == 1))
density1 = m / n / n
density2 = m / n / (n - 1)
average = 2 * m / n
top = np.argsort(-values, kind="stable")[:10]
listed = [(g.es[int(e)].tuple, values[e]) for e in top]
t2 = time.perf_counter()

print("weak components:", len(weak))
print("largest weak component:", weak_largest)
print("strong components:", len(strong))
print("largest strong component:", strong_largest)
print("loops:", loops)
print("multiple lines:", multiple)
print("lines with value 1:", value1)
print("components seconds: %.3f" % (t1 - t0))
print("info seconds: %.3f" % (t2 - t1))
'

KEYS=("weak components" "largest weak component" "strong components"
      "largest strong component" "loops" "multiple lines")
ours_c=() ours_i=() ours_kb=() ig_c=() ig_i=() ig_kb=()
declare -A ours_counts ig_counts
run_ours() {
  bench_run "$PROGRAM" "$FILE"
  ours_c+=("$(bench_field "components seconds")") ours_i+=("$(bench_field "info seconds")")
  ours_kb+=("$RUN_KB")
  for k in "${KEYS[@]}"; do ours_counts[$k]=$(bench_field "$k"); done
}
run_igraph() {
  bench_run "$PY" -c "$IGRAPH_ANALYSIS" "$FILE"
  ig_c+=("$(bench_field "components seconds")") ig_i+=("$(bench_field "info seconds")")
  ig_kb+=("$RUN_KB")
  for k in "${KEYS[@]}"; do ig_counts[$k]=$(bench_field "$k"); done
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  echo "run $r: components omrex ${ours_c[-1]} s, igraph ${ig_c[-1]} s;" \
       "info omrex ${ours_i[-1]} s, igraph ${ig_i[-1]} s"
done
for k in "${KEYS[@]}"; do
  if [ "${ours_counts[$k]}" != "${ig_counts[$k]}" ]; then
    echo "the programs disagree on $k: omrex ${ours_counts[$k]}, igraph ${ig_counts[$k]}" >&2
    exit 1
  fi
  echo "$k: ${ours_counts[$k]} (both)"
done

echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  weak + strong components  omrex  $(bench_stats "${ours_c[@]}")"
echo "                            igraph $(bench_stats "${ig_c[@]}")"
echo "  Info                      omrex  $(bench_stats "${ours_i[@]}")"
echo "                            igraph $(bench_stats "${ig_i[@]}")"
awk -v oc="$(bench_median "${ours_c[@]}")" -v ic="$(bench_median "${ig_c[@]}")" \
    -v oi="$(bench_median "${ours_i[@]}")" -v ii="$(bench_median "${ig_i[@]}")" \
    -v ok="$(bench_median "${ours_kb[@]}")" -v ik="$(bench_median "${ig_kb[@]}")" 'BEGIN {
  printf "peak memory of the process (median): omrex %.1f MB, igraph %.1f MB\n", ok / 1024, ik / 1024
  printf "components speed ratio (igraph time / omrex time): %.2f\n", (oc > 0 ? ic / oc : 0)
  printf "Info speed ratio (igraph time / omrex time):       %.2f\n", (oi > 0 ? ii / oi : 0)
  printf "memory ratio (omrex peak / igraph peak):           %.2f\n", (ik > 0 ? ok / ik : 0)
}'
bench_load after

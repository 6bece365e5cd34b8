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

# ---------------------------------------------------------------- degrees, paths, distances
# build/release/bench/paths_net against python3-igraph on the same network, alternated the
# same way: the degree partitions in the three modes against degree(mode=...); one shortest
# path by lines and by values from vertex 1 to a vertex no line enters (the search covers
# everything vertex 1 reaches) against distances() from one vertex, unweighted and
# weighted; the extraction of the odd vertices (half of them) with their partition against
# induced_subgraph(); and the distribution of distances from every vertex of a network of
# 10,000 vertices and 100,000 arcs against path_length_hist(). Our analyses share a
# per-network adjacency index, built once by the first of them: it is timed apart (igraph
# builds its indices while it reads). Both sides report the distances to the middle vertex,
# the lines extracted and the histogram's unreachable pairs and average, which must agree.
# Then every one of these commands runs on a directed path of 2,000,000 vertices.
paths_section() {
  local program="$BUILD/bench/paths_net"
  bench_require "$program" "$BUILD" paths_net
  local hist_file
  hist_file=$(bench_network "$BUILD/bench-data" 10000 100000)

  local igraph_paths='
import math, sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
n = g.vcount()
t0 = time.perf_counter()
degrees = [g.degree(mode=m, loops=True) for m in ("in", "out", "all")]
t1 = time.perf_counter()
lines = g.distances(source=0, mode="out")[0]
t2 = time.perf_counter()
values = g.distances(source=0, mode="out", weights="weight")[0]
t3 = time.perf_counter()
sub = g.induced_subgraph(range(0, n, 2))
t4 = time.perf_counter()
print("all degree sum:", sum(degrees[2]))
middle = n // 2 - 1
print("lines distance to the middle: %.3f" % (lines[middle] if lines[middle] != math.inf else -1))
print("values distance to the middle: %.3f" % (values[middle] if values[middle] != math.inf else -1))
print("extracted vertices:", sub.vcount())
print("extracted lines:", sub.ecount())
print("degrees seconds: %.3f" % (t1 - t0))
print("lines path seconds: %.3f" % (t2 - t1))
print("values path seconds: %.3f" % (t3 - t2))
print("extract seconds: %.3f" % (t4 - t3))
'
  local igraph_hist='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
t0 = time.perf_counter()
h = g.path_length_hist(directed=True)
t1 = time.perf_counter()
pairs = sum(c for _a, _b, c in h.bins())
total = sum(a * c for a, _b, c in h.bins())
print("unreachable pairs:", h.unconnected)
print("average distance: %.5f" % (total / pairs if pairs else 0))
print("histogram seconds: %.3f" % (t1 - t0))
'
  local steps=("degrees" "lines path" "values path" "extract")
  local checks=("all degree sum" "lines distance to the middle" "values distance to the middle"
                "extracted vertices" "extracted lines")
  local hist_checks=("unreachable pairs" "average distance")
  declare -A ours_t igraph_t
  local ours_kb=() igraph_kb=() ours_index=() ours_h=() igraph_h=() ours_hkb=() igraph_hkb=()
  declare -A ours_c igraph_c
  local k r
  paths_ours() {
    bench_run "$program" network "$FILE"
    for k in "${steps[@]}"; do ours_t[$k]+=" $(bench_field "$k seconds")"; done
    ours_index+=("$(bench_field "index seconds")")
    ours_kb+=("$RUN_KB")
    for k in "${checks[@]}"; do ours_c[$k]=$(bench_field "$k"); done
    bench_run "$program" histogram "$hist_file"
    ours_h+=("$(bench_field "histogram seconds")")
    ours_hkb+=("$RUN_KB")
    for k in "${hist_checks[@]}"; do ours_c[$k]=$(bench_field "$k"); done
  }
  paths_igraph() {
    bench_run "$PY" -c "$igraph_paths" "$FILE"
    for k in "${steps[@]}"; do igraph_t[$k]+=" $(bench_field "$k seconds")"; done
    igraph_kb+=("$RUN_KB")
    for k in "${checks[@]}"; do igraph_c[$k]=$(bench_field "$k"); done
    bench_run "$PY" -c "$igraph_hist" "$hist_file"
    igraph_h+=("$(bench_field "histogram seconds")")
    igraph_hkb+=("$RUN_KB")
    for k in "${hist_checks[@]}"; do igraph_c[$k]=$(bench_field "$k"); done
  }
  for ((r = 1; r <= RUNS; r++)); do
    if ((r % 2)); then paths_ours; paths_igraph; else paths_igraph; paths_ours; fi
    echo "paths run $r done"
  done
  for k in "${checks[@]}" "${hist_checks[@]}"; do
    if [ "${ours_c[$k]}" != "${igraph_c[$k]}" ]; then
      echo "the programs disagree on $k: omrex ${ours_c[$k]}, igraph ${igraph_c[$k]}" >&2
      exit 1
    fi
    echo "$k: ${ours_c[$k]} (both)"
  done

  echo "seconds, median [least .. most] of $RUNS alternated runs:"
  echo "  adjacency index (omrex, once per network)  $(bench_stats "${ours_index[@]}")"
  for k in "${steps[@]}"; do
    # shellcheck disable=SC2086
    printf '  %-14s omrex  %s\n' "$k" "$(bench_stats ${ours_t[$k]})"
    # shellcheck disable=SC2086
    printf '  %-14s igraph %s\n' "" "$(bench_stats ${igraph_t[$k]})"
  done
  printf '  %-14s omrex  %s\n' "distribution" "$(bench_stats "${ours_h[@]}")"
  printf '  %-14s igraph %s\n' "" "$(bench_stats "${igraph_h[@]}")"
  for k in "${steps[@]}"; do
    # shellcheck disable=SC2086
    awk -v k="$k" -v o="$(bench_median ${ours_t[$k]})" -v i="$(bench_median ${igraph_t[$k]})" \
      'BEGIN { printf "%s speed ratio (igraph time / omrex time): %.2f\n", k, (o > 0 ? i / o : 0) }'
  done
  awk -v o="$(bench_median "${ours_h[@]}")" -v i="$(bench_median "${igraph_h[@]}")" \
    'BEGIN { printf "distribution of distances speed ratio (igraph time / omrex time): %.2f\n", (o > 0 ? i / o : 0) }'
  # shellcheck disable=SC2086
  awk -v x="$(bench_median "${ours_index[@]}")" -v o="$(bench_median ${ours_t["lines path"]})" \
      -v i="$(bench_median ${igraph_t["lines path"]})" -v r="$(bench_median ${igraph_t["extract"]})" \
      -v e="$(bench_median ${ours_t["extract"]})" 'BEGIN {
    printf "with the index built in the timed step (the first analysis of a freshly read network):"
    printf " lines path ratio %.2f, extract ratio (it needs no index) %.2f\n", (x + o > 0 ? i / (x + o) : 0), (e > 0 ? r / e : 0)
  }'
  awk -v ok="$(bench_median "${ours_kb[@]}")" -v ik="$(bench_median "${igraph_kb[@]}")" \
      -v oh="$(bench_median "${ours_hkb[@]}")" -v ih="$(bench_median "${igraph_hkb[@]}")" 'BEGIN {
    printf "peak memory (median): network omrex %.1f MB, igraph %.1f MB (ratio %.2f);", ok / 1024, ik / 1024, (ik > 0 ? ok / ik : 0)
    printf " distribution omrex %.1f MB, igraph %.1f MB (ratio %.2f)\n", oh / 1024, ih / 1024, (ih > 0 ? oh / ih : 0)
  }'

  echo "every command on a directed path of 2000000 vertices:"
  bench_run "$program" path 2000000
  printf '%s\n' "$RUN_OUTPUT"
  echo "peak memory of the path run: $((RUN_KB / 1024)) MB"
}
paths_section
bench_load after

#!/usr/bin/env bash
# Times Betweenness, Closeness > Output and Clustering Coefficients > CC1 against
# python3-igraph in the same run: build/release/bench/centrality_bench runs each command as
# the menu does (on every core), igraph its betweenness(directed=True), closeness(mode="out")
# and transitivity_local_undirected(mode="nan"), one thread. Betweenness and closeness run on
# the benchmark network of VERTICES vertices and LINES random arcs (bench_network: parallel
# arcs and loops among them); clustering coefficients, which refuse multiple lines, on a
# network of VERTICES vertices and LINES random edges without parallel edges or loops. Each
# side reads its network first, untimed; our adjacency index of the network (which every
# analysis shares, built once per version of the network, as igraph indexes its graph when it
# reads it) is built after the read and timed apart. Each pair runs RUNS times alternately: ours then
# igraph's in odd runs, igraph's then ours in even runs. Prints the median, least and most
# time of each and the ratios, and checks the values against igraph's after our
# normalisation: betweenness times (n-1)(n-2) against igraph's; closeness against igraph's
# r / sum of distances times (r+1)/n, r the vertices reached; CC1 against the local
# transitivity of every vertex with two neighbours or more.
#
# igraph's betweenness of 100,000 vertices and 1,000,000 arcs takes about an hour on one
# core, its closeness half of that.
#
# usage: bench/centrality_bench.sh [BUILD_DIR] [VERTICES] [LINES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-100000}
M=${3:-1000000}
RUNS=${4:-1}
PROGRAM="$BUILD/bench/centrality_bench"
bench_require "$PROGRAM" "$BUILD" centrality_bench

ARCS=$(bench_network "$BUILD/bench-data" "$N" "$M")
# The simple undirected network, generated once (deterministically).
EDGES="$BUILD/bench-data/simple_edges_${N}_${M}.net"
if [ ! -s "$EDGES" ]; then
  echo "generating $EDGES ..." >&2
  "$PY" - "$EDGES" "$N" "$M" <<'EOF'
import os, random, sys
path, n, m = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
if m > n * (n - 1) // 2:
    sys.exit("too many edges for %d vertices" % n)
rng = random.Random(20261213)
pairs = set()
while len(pairs) < m:
    u, v = rng.randrange(1, n + 1), rng.randrange(1, n + 1)
    if u != v:
        pairs.add((min(u, v), max(u, v)))
with open(path + ".part", "w", encoding="utf-8", newline="\n") as f:
    f.write("*Vertices %d\n*Edges\n" % n)
    f.write("".join("%d %d 1\n" % p for p in sorted(pairs)))
os.replace(path + ".part", path)
EOF
fi
for f in "$ARCS" "$EDGES"; do
  ls -l "$f" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
  cat "$f" >/dev/null
done

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

IGRAPH='
import sys, time
import igraph
measure, path, out = sys.argv[1], sys.argv[2], sys.argv[3]
g = igraph.Graph.Read(path)
t0 = time.perf_counter()
if measure == "betweenness":
    values = g.betweenness(directed=True)
elif measure == "closeness":
    values = g.closeness(mode="out")
else:
    values = g.transitivity_local_undirected(mode="nan")
t1 = time.perf_counter()
with open(out, "w") as f:
    f.write("".join("%.17g\n" % x for x in values))
print("%s seconds: %.3f" % (measure, t1 - t0))
'

# Our values against igraph's, after our normalisation; prints the largest difference and
# fails above the tolerance.
CHECK='
import math, sys
measure, ours_path, theirs_path = sys.argv[1], sys.argv[2], sys.argv[3]
ours = [float(x) for x in open(ours_path)]
theirs = [float(x) for x in open(theirs_path)]
reached = [int(x) for x in open(ours_path + ".reached")] if measure == "closeness" else []
n = len(ours)
worst = 0.0
for v in range(n):
    a, b = ours[v], theirs[v]
    if measure == "betweenness":
        a *= (n - 1) * (n - 2)
    elif measure == "closeness":
        b = b * (reached[v] + 1) / n if reached[v] > 0 else 0.0
    elif math.isnan(b):
        continue  # fewer than two neighbours: our missing code
    worst = max(worst, abs(a - b) / (1 + abs(b)))
print("  %s values: largest relative difference from igraph %.3g" % (measure, worst))
sys.exit(0 if worst < 1e-9 else 1)
'

declare -A ours_t igraph_t index_t
for measure in betweenness closeness clustering; do
  file=$ARCS
  [ "$measure" = clustering ] && file=$EDGES
  ours=() ig=() index=()
  for ((r = 1; r <= RUNS; r++)); do
    run_ours() {
      bench_run "$PROGRAM" "$file" "$measure" "$SCRATCH/ours_$measure.txt"
      ours+=("$(bench_field "$measure seconds")")
      index+=("$(bench_field "index seconds")")
    }
    run_igraph() {
      bench_run "$PY" -c "$IGRAPH" "$measure" "$file" "$SCRATCH/igraph_$measure.txt"
      ig+=("$(bench_field "$measure seconds")")
    }
    if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
    echo "run $r: $measure omrex ${ours[-1]} s, igraph ${ig[-1]} s"
  done
  "$PY" -c "$CHECK" "$measure" "$SCRATCH/ours_$measure.txt" "$SCRATCH/igraph_$measure.txt"
  ours_t[$measure]=$(bench_median "${ours[@]}")
  igraph_t[$measure]=$(bench_median "${ig[@]}")
  index_t[$measure]=$(bench_median "${index[@]}")
  echo "  $measure seconds, median [least .. most] of $RUNS runs:"
  echo "    omrex  $(bench_stats "${ours[@]}")"
  echo "    igraph $(bench_stats "${ig[@]}")"
  echo "    (omrex's adjacency index of the network, built before: $(bench_stats "${index[@]}"))"
done

echo "cores: $BENCH_CPUS (the affinity mask), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for measure in betweenness closeness clustering; do
  awk -v m="$measure" -v o="${ours_t[$measure]}" -v i="${igraph_t[$measure]}" -v x="${index_t[$measure]}" 'BEGIN {
    printf "%-12s speed ratio (igraph time / omrex time): %6.2f   with the index built: %6.2f\n", m,
           (o > 0 ? i / o : 0), (o + x > 0 ? i / (o + x) : 0)
  }'
done

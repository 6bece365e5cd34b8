#!/usr/bin/env bash
# Times the random network generators against their nearest equivalents in python3-igraph,
# at the same sizes, alternately (ours then igraph's in odd runs, the reverse in even runs):
#   Total No. of Arcs (simple, n vertices, m arcs)   Graph.Erdos_Renyi(n, m=m, directed=True)
#   Bernoulli/Poisson directed, average degree 1     Graph.Erdos_Renyi(n, p=1/(n-1), directed=True)
#     on 100000 vertices (about 10^10 candidate positions)
#   Small World (n, k, p)                            Graph.Watts_Strogatz(1, n, k, p)
#   Scale Free undirected (n, average 2m)            Graph.Barabasi(n, m)
# Each process builds the network and exits; the time measured inside it covers the
# generation only. Prints medians [least .. most], peak memory and the ratios.
#
# usage: bench/generators_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
RUNS=${2:-5}
PROGRAM="$BUILD/bench/generators_net"
bench_require "$PROGRAM" "$BUILD" generators_net

IGRAPH='
import sys, time
import igraph
kind, args = sys.argv[1], sys.argv[2:]
t0 = time.perf_counter()
if kind == "er":
    g = igraph.Graph.Erdos_Renyi(int(args[0]), m=int(args[1]), directed=True)
elif kind == "bernoulli":
    n = int(args[0])
    g = igraph.Graph.Erdos_Renyi(n, p=float(args[1]) / (n - 1), directed=True)
elif kind == "smallworld":
    g = igraph.Graph.Watts_Strogatz(1, int(args[0]), int(args[1]), float(args[2]))
else:
    g = igraph.Graph.Barabasi(int(args[0]), int(float(args[1]) / 2))
t1 = time.perf_counter()
print("seconds: %.3f" % (t1 - t0))
print("vertices:", g.vcount())
print("lines:", g.ecount())
'

compare() {
  local title=$1
  shift
  local ours=() ours_kb=() ig=() ig_kb=() r
  for ((r = 1; r <= RUNS; r++)); do
    if ((r % 2)); then
      bench_run "$PROGRAM" "$@"; ours+=("$(bench_field seconds)") ours_kb+=("$RUN_KB")
      bench_run "$PY" -c "$IGRAPH" "$@"; ig+=("$(bench_field seconds)") ig_kb+=("$RUN_KB")
    else
      bench_run "$PY" -c "$IGRAPH" "$@"; ig+=("$(bench_field seconds)") ig_kb+=("$RUN_KB")
      bench_run "$PROGRAM" "$@"; ours+=("$(bench_field seconds)") ours_kb+=("$RUN_KB")
    fi
  done
  echo "$title"
  echo "  omrex  $(bench_stats "${ours[@]}") s"
  echo "  igraph $(bench_stats "${ig[@]}") s"
  awk -v o="$(bench_median "${ours[@]}")" -v i="$(bench_median "${ig[@]}")" \
      -v ok="$(bench_median "${ours_kb[@]}")" -v ik="$(bench_median "${ig_kb[@]}")" 'BEGIN {
    printf "  peak memory: omrex %.1f MB, igraph %.1f MB\n", ok / 1024, ik / 1024
    printf "  speed ratio (igraph time / omrex time): %.2f\n", (o > 0 ? i / o : 0)
  }'
}

compare "Total No. of Arcs, 1000000 vertices, 5000000 arcs, simple" er 1000000 5000000
compare "Bernoulli/Poisson directed, 100000 vertices, average degree 1" bernoulli 100000 1
compare "Small World, 1000000 vertices, 5 neighbours, p = 0.1" smallworld 1000000 5 0.1
compare "Scale Free undirected, 1000000 vertices, average degree 4" scalefree 1000000 4

#!/usr/bin/env bash
# Times the structural balance search and the travelling-salesman order.
#
# Structural balance: a random signed network of VERTICES vertices and LINES edges, k = 4,
# REPETITIONS repetitions of the move-and-swap search (no public tool runs this search;
# the figure is its time in seconds).
#
# Travelling salesman: TSP_VERTICES random points in the unit square, the complete network
# of their rounded distances (times 1000). Ours: the 3-opt search of one repetition from the
# identity order (its near-neighbour scan; `balance_net tsp N 1 FILE plain` runs the scan of
# every move, which ends in the same tour and takes about m^3 / 2 per move). networkx (python3-networkx, side by side): approximation.
# traveling_salesman_problem with the greedy tour improved by threshold accepting of
# single-vertex moves (the nearest it has to greedy + local search: it has no 2-opt move).
# Prints both times, both tour lengths and the ratios (networkx time / ours, our length /
# networkx length).
#
# usage: bench/balance_bench.sh [BUILD_DIR] [VERTICES] [LINES] [REPETITIONS] [TSP_VERTICES]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-1000}
M=${3:-10000}
R=${4:-100}
TSP_N=${5:-2000}
PROGRAM="$BUILD/bench/balance_net"
if [ ! -x "$PROGRAM" ]; then
  echo "$PROGRAM not found; build it first:" >&2
  echo "  cmake -S . -B $BUILD -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMREX_BUILD_TESTS=OFF" >&2
  echo "  cmake --build $BUILD --target balance_net" >&2
  exit 2
fi
if ! "$PY" -c 'import networkx' 2>/dev/null; then
  echo "python3-networkx is missing (scripts/setup installs it)" >&2
  exit 2
fi

echo "structural balance: $N vertices, $M lines, k = 4, $R repetitions"
bench_run "$PROGRAM" balance "$N" "$M" 4 "$R"
echo "  ours: $(bench_field seconds) s, error $(bench_field error), $(bench_field solutions) solutions"

POINTS=$(mktemp)
trap 'rm -f "$POINTS"' EXIT
echo "travelling salesman: $TSP_N points"
bench_run "$PROGRAM" tsp "$TSP_N" 1 "$POINTS"
OURS_S=$(bench_field seconds)
OURS_L=$(bench_field length)
echo "  ours:     $OURS_S s, length $OURS_L"

bench_run "$PY" - "$POINTS" <<'EOF'
import math, sys, time
import networkx as nx
pts = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
n = len(pts)
G = nx.Graph()
for i in range(n):
    for j in range(i + 1, n):
        d = math.hypot(pts[i][0] - pts[j][0], pts[i][1] - pts[j][1])
        G.add_edge(i, j, weight=max(1.0, round(1000 * d)))
t0 = time.perf_counter()
tsp = nx.approximation.traveling_salesman_problem
method = lambda g, weight: nx.approximation.threshold_accepting_tsp(
    g, "greedy", weight=weight, move="1-0", threshold=0, seed=1)
cycle = tsp(G, weight="weight", cycle=True, method=method)
seconds = time.perf_counter() - t0
length = sum(G[cycle[k]][cycle[k + 1]]["weight"] for k in range(len(cycle) - 1))
print("seconds: %.3f" % seconds)
print("length: %.0f" % length)
EOF
NX_S=$(bench_field seconds)
NX_L=$(bench_field length)
echo "  networkx: $NX_S s, length $NX_L"
awk -v a="$NX_S" -v b="$OURS_S" -v la="$OURS_L" -v lb="$NX_L" 'BEGIN {
  printf "  ratio: networkx time / ours %.2f, our length / networkx length %.3f\n", a / b, la / lb }'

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
# every move, which ends in the same tour and takes about m^3 / 2 per move). networkx
# (python3-networkx, side by side) on the same complete network: its greedy tour alone
# (greedy_tsp), and the greedy tour improved by threshold accepting of single-vertex moves
# (threshold_accepting_tsp from "greedy", the nearest it has to greedy + local search: it
# has no 2-opt move). Both run on the complete network itself: traveling_salesman_problem
# would first compute all shortest paths between the points, which a complete network of
# distances does not need (and which takes longer than the search). Prints the times, the
# tour lengths and the ratios (networkx time / ours, our length / networkx length).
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
greedy = nx.approximation.greedy_tsp(G, weight="weight")
t1 = time.perf_counter()
cycle = nx.approximation.threshold_accepting_tsp(G, "greedy", weight="weight", move="1-0",
                                                 threshold=0, seed=1)
t2 = time.perf_counter()
def tour_length(c):
    return sum(G[c[k]][c[k + 1]]["weight"] for k in range(len(c) - 1))
print("greedy_seconds: %.3f" % (t1 - t0))
print("greedy_length: %.0f" % tour_length(greedy))
print("seconds: %.3f" % (t2 - t1))
print("length: %.0f" % tour_length(cycle))
EOF
NX_S=$(bench_field seconds)
NX_L=$(bench_field length)
NXG_S=$(bench_field greedy_seconds)
NXG_L=$(bench_field greedy_length)
echo "  networkx greedy:                       $NXG_S s, length $NXG_L"
echo "  networkx greedy + threshold accepting: $NX_S s, length $NX_L"
awk -v a="$NX_S" -v g="$NXG_S" -v b="$OURS_S" -v la="$OURS_L" -v lb="$NX_L" -v lg="$NXG_L" 'BEGIN {
  printf "  ratio against greedy + threshold accepting: networkx time / ours %.2f, our length / networkx length %.3f\n", a / b, la / lb
  printf "  ratio against greedy alone: networkx time / ours %.2f, our length / networkx length %.3f\n", g / b, la / lg
}'

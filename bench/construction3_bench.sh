#!/usr/bin/env bash
# Times two construction commands against their peers, on the same random networks, each
# side reading its input first, untimed:
#   - Multiply Networks (MULTIPLYNET) of two random 1-mode networks of PVERTICES vertices and
#     PARCS valued arcs each, against scipy's A @ B on the same two networks as CSR matrices
#     (python3-scipy);
#   - Shrink Network (SHR, minimum 1) of the benchmark network of bench/net_read.sh
#     (VERTICES, ARCS) by a partition of CLASSES classes (vertex v in class
#     1 + (v * 7919) mod CLASSES), with its partition of the new vertices, against igraph's
#     contract_vertices by the same classes followed by simplify(combine_edges="sum")
#     (python3-igraph). igraph's simplify drops the loops that the lines inside a class
#     become; ours keeps them, so the counts compared are of the lines between classes.
# The product's report also gives the time of its arithmetic alone (both networks read as
# matrices and multiplied, without sorting the rings or making the network), which is what
# A @ B does on matrices it already holds.
# Each pair runs RUNS times alternately (ours first in odd runs, the peer first in even
# runs). Prints the median, least and most time of each side, the median peak resident set
# size of each process and the ratios (peer time / our time), and checks that both sides
# agree on the number of lines and the sum of the values.
#
# usage: bench/construction3_bench.sh [BUILD_DIR] [PVERTICES] [PARCS] [VERTICES] [ARCS] [CLASSES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
PN=${2:-1000000}
PM=${3:-1000000}
N=${4:-1000000}
M=${5:-10000000}
CLASSES=${6:-1000}
RUNS=${7:-5}
PROGRAM="$BUILD/bench/construction3_bench"
bench_require "$PROGRAM" "$BUILD" construction3_bench
if ! "$PY" -c 'import scipy.sparse' 2>/dev/null; then
  echo "python3-scipy is missing (scripts/setup installs it)" >&2
  exit 2
fi

# A random network of n vertices and m valued arcs (seeded), generated once into DIR.
product_network() {
  local dir=$1 n=$2 m=$3 seed=$4
  local file="$dir/product_${seed}_${n}_${m}.net"
  mkdir -p "$dir"
  if [ ! -s "$file" ]; then
    echo "generating $file ..." >&2
    "$PY" - "$file" "$n" "$m" "$seed" <<'EOF'
import os, random, sys
path, n, m, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(seed)
with open(path + ".part", "w", encoding="utf-8", newline="\n") as f:
    f.write("*Vertices %d\n*Arcs\n" % n)
    r = rng.randrange
    f.write("".join("%d %d %d.%03d\n" % (r(1, n + 1), r(1, n + 1), r(0, 100), r(1, 1000))
                    for _ in range(m)))
os.replace(path + ".part", path)
EOF
  fi
  echo "$file"
}

ratio() {
  awk -v o="$(bench_median "${@:1:$RUNS}")" -v p="$(bench_median "${@:$((RUNS + 1))}")" \
      'BEGIN { printf "%.2f", (o > 0 ? p / o : 0) }'
}

# ---------------------------------------------------------------- product
FIRST=$(product_network "$BUILD/bench-data" "$PN" "$PM" 11)
SECOND=$(product_network "$BUILD/bench-data" "$PN" "$PM" 12)

SCIPY_PRODUCT='
import sys, time
import numpy as np
import scipy.sparse as sp
def read(path):
    with open(path) as f:
        n = int(f.readline().split()[1])
        f.readline()
        a = np.loadtxt(f, dtype=np.float64, ndmin=2)
    return sp.csr_matrix((a[:, 2], (a[:, 0].astype(np.int64) - 1, a[:, 1].astype(np.int64) - 1)), shape=(n, n))
A, B = read(sys.argv[1]), read(sys.argv[2])
t0 = time.perf_counter()
C = A @ B
t1 = time.perf_counter()
print("product lines:", C.nnz)
print("product value sum: %.6f" % C.sum())
print("product seconds: %.3f" % (t1 - t0))
'

ours=() ours_kb=() peer=() peer_kb=() arith=()
run_ours() {
  bench_run "$PROGRAM" product "$FIRST" "$SECOND"
  ours+=("$(bench_field "product seconds")") ours_kb+=("$RUN_KB")
  arith+=("$(bench_field "product arithmetic seconds")")
  ours_lines=$(bench_field "product lines") ours_sum=$(bench_field "product value sum")
}
run_peer() {
  bench_run "$PY" -c "$SCIPY_PRODUCT" "$FIRST" "$SECOND"
  peer+=("$(bench_field "product seconds")") peer_kb+=("$RUN_KB")
  peer_lines=$(bench_field "product lines") peer_sum=$(bench_field "product value sum")
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_peer; else run_peer; run_ours; fi
  echo "run $r: MULTIPLYNET omrex ${ours[-1]} s (arithmetic ${arith[-1]} s), scipy A @ B ${peer[-1]} s"
done
if [ "$ours_lines" != "$peer_lines" ]; then
  echo "the product has $ours_lines lines in omrex and $peer_lines entries in scipy" >&2
  exit 1
fi
if ! awk -v a="$ours_sum" -v b="$peer_sum" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1e-9 * (a < 0 ? -a : a) + 0.01) }'; then
  echo "the products disagree on the sum of values: omrex $ours_sum, scipy $peer_sum" >&2
  exit 1
fi
echo "product of two networks of $PN vertices and $PM arcs: $ours_lines lines (both), value sum omrex $ours_sum, scipy $peer_sum"
product_ratio=$(ratio "${ours[@]}" "${peer[@]}")
arith_ratio=$(ratio "${arith[@]}" "${peer[@]}")
echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  MULTIPLYNET             omrex $(bench_stats "${ours[@]}")"
echo "  its arithmetic alone    omrex $(bench_stats "${arith[@]}")"
echo "  A @ B                   scipy $(bench_stats "${peer[@]}")"
awk -v ok="$(bench_median "${ours_kb[@]}")" -v pk="$(bench_median "${peer_kb[@]}")" 'BEGIN {
  printf "peak memory of the process (median): omrex %.1f MB, scipy %.1f MB\n", ok / 1024, pk / 1024 }'

# ---------------------------------------------------------------- shrink
FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
cat "$FILE" >/dev/null

IGRAPH_SHRINK='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
classes = int(sys.argv[2])
membership = [(v * 7919) % classes for v in range(1, g.vcount() + 1)]
t0 = time.perf_counter()
g.contract_vertices(membership)
g.simplify(combine_edges="sum")
t1 = time.perf_counter()
print("lines between clusters:", g.ecount())
print("value sum between clusters: %.3f" % sum(g.es["weight"]))
print("shrink seconds: %.3f" % (t1 - t0))
'

ours=() ours_kb=() peer=() peer_kb=()
run_ours() {
  bench_run "$PROGRAM" shrink "$FILE" "$CLASSES"
  ours+=("$(bench_field "shrink seconds")") ours_kb+=("$RUN_KB")
  ours_lines=$(bench_field "lines between clusters") ours_sum=$(bench_field "value sum between clusters")
}
run_peer() {
  bench_run "$PY" -c "$IGRAPH_SHRINK" "$FILE" "$CLASSES"
  peer+=("$(bench_field "shrink seconds")") peer_kb+=("$RUN_KB")
  peer_lines=$(bench_field "lines between clusters") peer_sum=$(bench_field "value sum between clusters")
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_peer; else run_peer; run_ours; fi
  echo "run $r: SHR omrex ${ours[-1]} s, igraph contract_vertices + simplify ${peer[-1]} s"
done
if [ "$ours_lines" != "$peer_lines" ]; then
  echo "the shrunk networks disagree on the lines between clusters: omrex $ours_lines, igraph $peer_lines" >&2
  exit 1
fi
if ! awk -v a="$ours_sum" -v b="$peer_sum" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1e-9 * (a < 0 ? -a : a) + 0.01) }'; then
  echo "the shrunk networks disagree on the sum of values: omrex $ours_sum, igraph $peer_sum" >&2
  exit 1
fi
echo "shrinking $M arcs by $CLASSES classes: $ours_lines lines between clusters (both), value sum omrex $ours_sum, igraph $peer_sum"
shrink_ratio=$(ratio "${ours[@]}" "${peer[@]}")
echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  SHR                          omrex  $(bench_stats "${ours[@]}")"
echo "  contract_vertices + simplify igraph $(bench_stats "${peer[@]}")"
awk -v ok="$(bench_median "${ours_kb[@]}")" -v pk="$(bench_median "${peer_kb[@]}")" 'BEGIN {
  printf "peak memory of the process (median): omrex %.1f MB, igraph %.1f MB\n", ok / 1024, pk / 1024 }'

echo "speed ratios (peer time / omrex time):"
echo "  MULTIPLYNET against scipy A @ B:                      $product_ratio"
echo "  (its arithmetic alone against A @ B:                   $arith_ratio)"
echo "  SHR against igraph contract_vertices + simplify(sum): $shrink_ratio"

#!/usr/bin/env bash
# Times Neighbours > Sum > Output (VECSUM, direction 1) on the benchmark network of
# bench/bench_common.sh (1,000,000 vertices, 10,000,000 arcs) against scipy's sparse
# matrix-vector product A @ x, with A the CSR count matrix of the arcs (A[t, h] the number
# of arcs from t to h) and x[v] = v mod 10 on both sides. Each side reads the network first,
# untimed; scipy's CSR matrix is built untimed as well, and our figure is the run that finds
# the adjacency index built (the run with the build is printed too). The pair runs RUNS
# times alternately. Prints the median, least and most time, the ratio, and checks that both
# sides agree on the sum of the result. With BASE_BUILD (the build of an earlier version), its
# vectors_net runs too, in the same alternation, so that two versions compare side by side.
# A network of a million lines or more is summed by up to eight threads.
#
# usage: bench/vectors_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS] [BASE_BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-1000000}
M=${3:-10000000}
RUNS=${4:-5}
BASE=${5:-}
PROGRAM="$BUILD/bench/vectors_net"
bench_require "$PROGRAM" "$BUILD" vectors_net
if [ -n "$BASE" ]; then bench_require "$BASE/bench/vectors_net" "$BASE" vectors_net; fi
if ! "$PY" -c 'import scipy.sparse' 2>/dev/null; then
  echo "python3-scipy is missing" >&2
  exit 2
fi

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
cat "$FILE" >/dev/null

SCIPY_PRODUCT='
import sys, time
import igraph
import numpy as np
import scipy.sparse as sp
g = igraph.Graph.Read(sys.argv[1])
n = g.vcount()
e = np.array(g.get_edgelist(), dtype=np.int64)
A = sp.csr_matrix((np.ones(len(e)), (e[:, 0], e[:, 1])), shape=(n, n))
x = (np.arange(1, n + 1) % 10).astype(float)
t0 = time.perf_counter()
r = A @ x
t1 = time.perf_counter()
print("result sum: %.1f" % r.sum())
print("product seconds: %.3f" % (t1 - t0))
'

ours=() first=() sc=() base=()
run_ours() {
  bench_run "$PROGRAM" "$FILE"
  ours+=("$(bench_field "sum seconds")") first+=("$(bench_field "sum seconds with index build")")
  ours_sum=$(bench_field "result sum")
}
run_base() {
  [ -n "$BASE" ] || return 0
  bench_run "$BASE/bench/vectors_net" "$FILE"
  base+=("$(bench_field "sum seconds")")
  base_sum=$(bench_field "result sum")
}
run_scipy() {
  bench_run "$PY" -c "$SCIPY_PRODUCT" "$FILE"
  sc+=("$(bench_field "product seconds")")
  sc_sum=$(bench_field "result sum")
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_base; run_scipy; else run_scipy; run_base; run_ours; fi
  echo "run $r: VECSUM omrex ${ours[-1]} s (${first[-1]} s with the index build)${BASE:+, base ${base[-1]} s}, scipy A @ x ${sc[-1]} s"
done
if [ "$ours_sum" != "$sc_sum" ]; then
  echo "the programs disagree on the sum of the result: omrex $ours_sum, scipy $sc_sum" >&2
  exit 1
fi
if [ -n "$BASE" ] && [ "$base_sum" != "$ours_sum" ]; then
  echo "the base build disagrees on the sum of the result: $base_sum" >&2
  exit 1
fi
echo "result sum: $ours_sum (both)"
echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  VECSUM (index built)      omrex $(bench_stats "${ours[@]}")"
echo "  VECSUM with index build   omrex $(bench_stats "${first[@]}")"
echo "  A @ x (CSR built)         scipy $(bench_stats "${sc[@]}")"
if [ -n "$BASE" ]; then
  echo "  VECSUM (index built)      base  $(bench_stats "${base[@]}")"
  awk -v o="$(bench_median "${ours[@]}")" -v b="$(bench_median "${base[@]}")" \
      -v s="$(bench_median "${sc[@]}")" 'BEGIN {
    printf "base: speed ratio (scipy time / base time) %.2f; base time / omrex time %.2f\n",
           (b > 0 ? s / b : 0), (o > 0 ? b / o : 0)
  }'
fi
awk -v o="$(bench_median "${ours[@]}")" -v f="$(bench_median "${first[@]}")" \
    -v s="$(bench_median "${sc[@]}")" 'BEGIN {
  printf "speed ratio (scipy time / omrex time): %.2f; with our index build: %.2f\n",
         (o > 0 ? s / o : 0), (f > 0 ? s / f : 0)
}'

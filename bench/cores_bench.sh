#!/usr/bin/env bash
# Times the core numbers in the three directions (k-Core > Input, Output, All) on the
# benchmark network of bench/net_read.sh against python3-igraph's coreness(mode="in", "out",
# "all") in the same run, alternately (ours then igraph's in odd runs, the reverse in even
# runs). Each side reads the network first, untimed; the time covers the three core
# computations. Checks that both sides find the same main cores, and prints medians
# [least .. most], peak memory and the ratios.
#
# usage: bench/cores_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-1000000}
M=${3:-10000000}
RUNS=${4:-5}
PROGRAM="$BUILD/bench/cores_net"
bench_require "$PROGRAM" "$BUILD" cores_net

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
cat "$FILE" >/dev/null

IGRAPH='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
total = 0.0
for mode in ("in", "out", "all"):
    t0 = time.perf_counter()
    c = g.coreness(mode=mode)
    total += time.perf_counter() - t0
    print("%s main core: %d" % (mode, max(c) if c else 0))
print("cores seconds: %.3f" % total)
'

ours=() ours_kb=() ig=() ig_kb=()
run_ours() {
  bench_run "$PROGRAM" "$FILE"
  ours+=("$(bench_field "cores seconds")") ours_kb+=("$RUN_KB")
  ours_cores="$(bench_field "in main core") $(bench_field "out main core") $(bench_field "all main core")"
}
run_igraph() {
  bench_run "$PY" -c "$IGRAPH" "$FILE"
  ig+=("$(bench_field "cores seconds")") ig_kb+=("$RUN_KB")
  ig_cores="$(bench_field "in main core") $(bench_field "out main core") $(bench_field "all main core")"
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  echo "run $r: cores omrex ${ours[-1]} s, igraph ${ig[-1]} s"
done
if [ "$ours_cores" != "$ig_cores" ]; then
  echo "the programs disagree on the main cores (in out all): omrex $ours_cores, igraph $ig_cores" >&2
  exit 1
fi
echo "main cores (in out all): $ours_cores (both)"
echo "seconds, median [least .. most] of $RUNS alternated runs:"
echo "  cores     omrex  $(bench_stats "${ours[@]}")"
echo "  coreness  igraph $(bench_stats "${ig[@]}")"
awk -v o="$(bench_median "${ours[@]}")" -v i="$(bench_median "${ig[@]}")" \
    -v ok="$(bench_median "${ours_kb[@]}")" -v ik="$(bench_median "${ig_kb[@]}")" 'BEGIN {
  printf "peak memory of the process (median): omrex %.1f MB, igraph %.1f MB\n", ok / 1024, ik / 1024
  printf "cores speed ratio (igraph time / omrex time): %.2f\n", (o > 0 ? i / o : 0)
}'

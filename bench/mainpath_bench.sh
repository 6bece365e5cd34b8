#!/usr/bin/env bash
# Traversal weights and main paths of acyclic networks; igraph has no equivalent, so our
# commands are timed alone.
#
# 1. Traversal Weights > SPC (flow normalisation, in place, as the menu runs it) on random
#    acyclic networks of LINES and 2 x LINES arcs (5 arcs per vertex): the median of RUNS
#    runs, the time per line and the ratio of the two times. The work is linear (two passes
#    over a topological order and one over the lines); as a yardstick of what the memory of
#    the machine adds when the arrays outgrow its caches, the same is shown for building the
#    network's adjacency index, a single pass over the lines.
# 2. Every command of the acyclic networks' weights, main paths, layers, genetic structure,
#    probabilistic flow and assortativity on a path of PATH_VERTICES vertices (no
#    recursion, nothing quadratic), with the peak memory of the process.
#
# usage: bench/mainpath_bench.sh [BUILD_DIR] [LINES] [RUNS] [PATH_VERTICES]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
LINES=${2:-1000000}
RUNS=${3:-5}
PATH_VERTICES=${4:-2000000}
PROGRAM="$BUILD/bench/mainpath_bench"
if [ ! -x "$PROGRAM" ]; then
  echo "$PROGRAM not found; build it first:" >&2
  echo "  cmake -S . -B $BUILD -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMREX_BUILD_TESTS=OFF -DOMREX_BUILD_QT=OFF" >&2
  echo "  cmake --build $BUILD --target mainpath_bench" >&2
  exit 2
fi

declare -A spc index
for lines in "$LINES" $((2 * LINES)); do
  bench_run "$PROGRAM" --spc "$lines" "$RUNS"
  spc[$lines]=$(bench_field "spc seconds")
  index[$lines]=$(bench_field "index seconds")
  awk -v l="$lines" -v s="${spc[$lines]}" -v i="${index[$lines]}" -v kb="$RUN_KB" 'BEGIN {
    printf "SPC on %d lines: %.3f s (%.0f ns per line), adjacency index %.3f s, peak memory %.0f MB\n",
           l, s, s / l * 1e9, i, kb / 1024
  }'
done
awk -v a="${spc[$LINES]}" -v b="${spc[$((2 * LINES))]}" \
    -v ia="${index[$LINES]}" -v ib="${index[$((2 * LINES))]}" 'BEGIN {
  printf "twice the lines: SPC takes %.2f times as long; the adjacency index alone %.2f times\n",
         (a > 0 ? b / a : 0), (ia > 0 ? ib / ia : 0)
  printf "SPC per index pass: %.2f at %s lines, %.2f at twice that (constant when linear)\n",
         (ia > 0 ? a / ia : 0), "'"$LINES"'", (ib > 0 ? b / ib : 0)
}'

echo "every command on a path of $PATH_VERTICES vertices, seconds:"
bench_run "$PROGRAM" --path "$PATH_VERTICES"
printf '%s\n' "$RUN_OUTPUT" | awk -F': ' '/ seconds$/ || / seconds:/ {sub(/ seconds/, "", $1); printf "  %-20s %s\n", $1, $2}'
echo "peak memory of the process: $((RUN_KB / 1024)) MB"

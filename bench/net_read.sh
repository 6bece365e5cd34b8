#!/usr/bin/env bash
# Times the network reader against python3-igraph's reader of the same format.
#
# Generates (once, deterministically) a network of 1,000,000 labelled vertices and
# 10,000,000 valued arcs, and reads it RUNS times with build/release/bench/read_net and
# with igraph's reader of the .net format (chosen by the file's extension) in the system
# python, alternately: ours then igraph's in odd runs, igraph's then ours in even runs.
# Prints the median, least and most wall time of each (the whole process: start, read,
# exit), the median peak resident set size of each, the spread of our times and the
# ratios.
#
# usage: bench/net_read.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS]
#   BUILD_DIR defaults to build/release (configure it with -DCMAKE_BUILD_TYPE=Release);
#   the network file is kept in BUILD_DIR/bench-data for later runs. RUNS defaults to 5.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-1000000}
M=${3:-10000000}
RUNS=${4:-5}
READER="$BUILD/bench/read_net"
bench_require "$READER" "$BUILD" read_net

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
# Warm the page cache so neither reader pays for the first read from disk.
cat "$FILE" >/dev/null
bench_load before

IGRAPH_READ='
import sys, igraph
g = igraph.Graph.Read(sys.argv[1])  # the .net extension selects the format
print("vertices:", g.vcount())
print("lines:", g.ecount())
'

ours_s=() ours_kb=() ig_s=() ig_kb=()
run_ours() {
  bench_run "$READER" "$FILE"
  ours_s+=("$RUN_SECONDS") ours_kb+=("$RUN_KB")
  ours_lines=$(bench_field lines)
}
run_igraph() {
  bench_run "$PY" -c "$IGRAPH_READ" "$FILE"
  ig_s+=("$RUN_SECONDS") ig_kb+=("$RUN_KB")
  ig_lines=$(bench_field lines)
}
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  awk -v r="$r" -v os="${ours_s[-1]}" -v ok="${ours_kb[-1]}" -v is="${ig_s[-1]}" -v ik="${ig_kb[-1]}" \
    'BEGIN {printf "run %d: omrex %6.2f s %7.1f MB   igraph %6.2f s %7.1f MB\n", r, os, ok / 1024, is, ik / 1024}'

done
if [ "$ours_lines" != "$ig_lines" ]; then
  echo "the readers disagree: omrex read $ours_lines lines, igraph $ig_lines" >&2
  exit 1
fi

os=$(bench_median "${ours_s[@]}") is=$(bench_median "${ig_s[@]}")
ok=$(bench_median "${ours_kb[@]}") ik=$(bench_median "${ig_kb[@]}")
echo "lines read by each: $ours_lines"
echo "read time (s), median [least .. most] of $RUNS alternated runs:"
echo "  omrex  $(bench_stats "${ours_s[@]}")   spread $(bench_spread "${ours_s[@]}")"
echo "  igraph $(bench_stats "${ig_s[@]}")   spread $(bench_spread "${ig_s[@]}")"
awk -v os="$os" -v ok="$ok" -v is="$is" -v ik="$ik" 'BEGIN {
  printf "peak memory (median): omrex %.1f MB, igraph %.1f MB\n", ok / 1024, ik / 1024
  printf "speed ratio (igraph time / omrex time):     %.2f\n", (os > 0 ? is / os : 0)
  printf "memory ratio (omrex peak / igraph peak):    %.2f\n", (ik > 0 ? ok / ik : 0)
}'
bench_load after

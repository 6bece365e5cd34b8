#!/usr/bin/env bash
# Times the 3D exports and the matrix picture against python3-igraph writing the same
# network to a file of its own:
#   - VRML, X3D and Kinemage of a network of 100,000 vertices and 1,000,000 arcs
#     (build/release/bench/export3d_net, vertices placed at random) against igraph's
#     write_graphml of that network;
#   - the matrix picture of a network of 2,000 vertices and 20,000 arcs against igraph's
#     write_adjacency (the whole matrix as text).
# Each side reads the network first, untimed. Every pair runs RUNS times alternately;
# prints the median seconds of each, the sizes written and the ratio (igraph time / omrex
# time: above 1 means omrex is faster).
#
# usage: bench/export3d_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
RUNS=${2:-3}
PROGRAM="$BUILD/bench/export3d_net"
bench_require "$PROGRAM" "$BUILD" export3d_net
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

IGRAPH_WRITE='
import os, sys, time
import igraph
how, path, out = sys.argv[1], sys.argv[2], sys.argv[3]
g = igraph.Graph.Read(path)
t0 = time.perf_counter()
if how == "graphml":
    g.write_graphml(out)
else:
    g.write_adjacency(out)
print("seconds: %.3f" % (time.perf_counter() - t0))
print("bytes: %d" % os.path.getsize(out))
'

compare() {
  local what=$1 net=$2 peer=$3
  local ours=() theirs=() ourbytes theirbytes
  for _ in $(seq "$RUNS"); do
    local ext
    case $what in vrml) ext=wrl ;; x3d) ext=x3d ;; kinemage) ext=kin ;; *) ext=eps ;; esac
    bench_run "$PROGRAM" "$what" "$net" "$OUT/picture.$ext"
    ours+=("$(bench_field seconds)")
    ourbytes=$(bench_field bytes)
    bench_run "$PY" -c "$IGRAPH_WRITE" "$peer" "$net" "$OUT/peer"
    theirs+=("$(bench_field seconds)")
    theirbytes=$(bench_field bytes)
    rm -f "$OUT"/*
  done
  local a b
  a=$(bench_median "${ours[@]}")
  b=$(bench_median "${theirs[@]}")
  printf '%-9s omrex %s s (%s bytes)   igraph %-9s %s s (%s bytes)   ratio %.2f\n' \
    "$what" "$(bench_stats "${ours[@]}")" "$ourbytes" "$peer" "$(bench_stats "${theirs[@]}")" "$theirbytes" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN {print (a > 0 ? b / a : 0)}')"
}

bench_load before
BIG=$(bench_network "$BUILD/bench-data" 100000 1000000)
for what in vrml x3d kinemage; do compare "$what" "$BIG" graphml; done
SMALL=$(bench_network "$BUILD/bench-data" 2000 20000)
compare matrix "$SMALL" adjacency
bench_load after

#!/usr/bin/env bash
# Times the network reader against python3-igraph's reader of the same format.
#
# Generates (once, deterministically) a network of 1,000,000 labelled vertices and
# 10,000,000 valued arcs, reads it with build/release/bench/read_net and with
# igraph's reader of the .net format (chosen by the file's extension) in the system
# python, and prints both times, both peak
# resident set sizes and their ratios.
#
# usage: bench/net_read.sh [BUILD_DIR] [VERTICES] [ARCS]
#   BUILD_DIR defaults to build/release (configure it with -DCMAKE_BUILD_TYPE=Release);
#   the network file is kept in BUILD_DIR/bench-data for later runs.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-build/release}
N=${2:-1000000}
M=${3:-10000000}
READER="$BUILD/bench/read_net"
PY=/usr/bin/python3   # Debian's python3-igraph belongs to the system python

if [ ! -x "$READER" ]; then
  echo "net_read: $READER not found; build it first:" >&2
  echo "  cmake -S . -B $BUILD -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMREX_BUILD_TESTS=OFF -DOMREX_BUILD_QT=OFF" >&2
  echo "  cmake --build $BUILD --target read_net" >&2
  exit 2
fi
if ! "$PY" -c 'import igraph' 2>/dev/null; then
  echo "net_read: python3-igraph is missing (scripts/setup installs it)" >&2
  exit 2
fi

DATA="$BUILD/bench-data"
FILE="$DATA/random_${N}_${M}.net"
mkdir -p "$DATA"
if [ ! -s "$FILE" ]; then
  echo "generating $FILE ..."
  "$PY" - "$FILE" "$N" "$M" <<'EOF'
import random, sys
path, n, m = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(20261212)
with open(path + ".part", "w", encoding="utf-8", newline="\n") as f:
    f.write("*Vertices %d\n" % n)
    f.write("".join('%d "vertex %d"\n' % (v, v) for v in range(1, n + 1)))
    f.write("*Arcs\n")
    block = 1000000
    for start in range(0, m, block):
        k = min(block, m - start)
        r = rng.randrange
        # values 0.001 .. 100.000, never 0, so every reader keeps every arc
        f.write("".join("%d %d %d.%03d\n" % (r(1, n + 1), r(1, n + 1), r(0, 100), r(1, 1000))
                        for _ in range(k)))
import os
os.replace(path + ".part", path)
EOF
fi
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'

# Wall time (s) and peak resident set size (kB) of a command, from /usr/bin/time -v.
measure() {
  local log
  log=$(mktemp)
  /usr/bin/time -v "$@" >"$log.out" 2>"$log"
  local secs kb
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, a, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + a[i]; print s}' "$log")
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
  cat "$log.out" >&2
  rm -f "$log" "$log.out"
  echo "$secs $kb"
}

# Warm the page cache so neither reader pays for the first read from disk.
cat "$FILE" >/dev/null

read -r ours_s ours_kb < <(measure "$READER" "$FILE")
read -r ig_s ig_kb < <(measure "$PY" -c '
import sys, igraph
g = igraph.Graph.Read(sys.argv[1])  # the .net extension selects the format
print("igraph vertices:", g.vcount(), "arcs:", g.ecount())
' "$FILE")

awk -v os="$ours_s" -v ok="$ours_kb" -v is="$ig_s" -v ik="$ig_kb" 'BEGIN {
  printf "omrex  read: %8.2f s   peak memory: %8.1f MB\n", os, ok / 1024
  printf "igraph read: %8.2f s   peak memory: %8.1f MB\n", is, ik / 1024
  printf "speed ratio (igraph time / omrex time):     %.2f\n", (os > 0 ? is / os : 0)
  printf "memory ratio (omrex peak / igraph peak):    %.2f\n", (ik > 0 ? ok / ik : 0)
}'

#!/usr/bin/env bash
# Times the Draw window's picture export (build/release/bench/export_net) to EPS and to SVG
# with its HTML page, on 100,000 labelled vertices at random places with 100,000 and with
# 1,000,000 edges, generated once into BUILD_DIR/bench-data. Prints the seconds of each
# export, the growth from the small to the large network (linear: about 10), the peak
# memory of reading and exporting against reading alone, and, as a yardstick, networkx +
# matplotlib drawing the same layout with its labels (nx.draw_networkx with the positions
# given, savefig to SVG and to EPS), timed without building the graph. Ratios are the
# yardstick's seconds over ours: above 1 means omrex is faster.
#
# usage: bench/export_bench.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
PROGRAM="$BUILD/bench/export_net"
bench_require "$PROGRAM" "$BUILD" export_net
if ! "$PY" -c 'import networkx, matplotlib' 2>/dev/null; then
  echo "python3-networkx or python3-matplotlib is missing (scripts/setup installs them)" >&2
  exit 2
fi
DATA="$BUILD/bench-data"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
mkdir -p "$DATA"

# N labelled vertices at random places in the unit square and M random edges.
placed_network() {
  local n=$1 m=$2 file="$DATA/placed_$1_$2.net"
  if [ ! -s "$file" ]; then
    "$PY" - "$file" "$n" "$m" <<'EOF'
import random, sys
path, n, m = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(20261213)
with open(path, "w", encoding="utf-8", newline="\n") as f:
    f.write("*Vertices %d\n" % n)
    f.write("".join('%d "v%d" %.4f %.4f 0.5000\n' % (v, v, rng.random(), rng.random())
                    for v in range(1, n + 1)))
    f.write("*Edges\n")
    r = rng.randrange
    for start in range(0, m, 1000000):
        k = min(1000000, m - start)
        f.write("".join("%d %d 1\n" % (r(1, n + 1), r(1, n + 1)) for _ in range(k)))
EOF
  fi
  echo "$file"
}

YARDSTICK='
import sys, time
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import networkx as nx
path, out = sys.argv[1], sys.argv[2]
G = nx.Graph()
pos = {}
with open(path) as f:
    n = int(f.readline().split()[1])
    for _ in range(n):
        p = f.readline().split()
        pos[int(p[0])] = (float(p[2]), 1 - float(p[3]))
        G.add_node(int(p[0]))
    f.readline()
    G.add_edges_from((int(a), int(b)) for a, b, _ in (line.split() for line in f))
labels = {v: "v%d" % v for v in G}
t0 = time.perf_counter()
fig = plt.figure(figsize=(10, 10))
nx.draw_networkx(G, pos, labels=labels, node_size=20, font_size=6)
drawn = time.perf_counter()
fig.savefig(out + ".svg")
t1 = time.perf_counter()
fig.savefig(out + ".eps")
t2 = time.perf_counter()
print("svg seconds: %.3f" % (t1 - t0))
print("eps seconds: %.3f" % (t2 - t1 + drawn - t0))  # the artists made once count for both
'

bench_load "at the start"
declare -A SEC KB
for M in 100000 1000000; do
  FILE=$(placed_network 100000 "$M")
  bench_run "$PROGRAM" read "$FILE" "$OUT/x"
  KB[read$M]=$RUN_KB
  for KIND in eps svg; do
    bench_run "$PROGRAM" "$KIND" "$FILE" "$OUT/picture.$KIND"
    SEC[$KIND$M]=$(bench_field seconds)
    KB[$KIND$M]=$RUN_KB
  done
  echo "100000 vertices, $M edges:"
  echo "  omrex EPS  $(printf '%8.3f' "${SEC[eps$M]}") s, peak memory $((KB[eps$M] / 1024)) MB (reading alone $((KB[read$M] / 1024)) MB)"
  echo "  omrex SVG  $(printf '%8.3f' "${SEC[svg$M]}") s, peak memory $((KB[svg$M] / 1024)) MB"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
echo "growth from 100,000 to 1,000,000 edges (linear: about 10):"
echo "  EPS $(ratio "${SEC[eps1000000]}" "${SEC[eps100000]}"), SVG $(ratio "${SEC[svg1000000]}" "${SEC[svg100000]}")"
echo "memory of reading and exporting over reading alone (1,000,000 edges):"
echo "  EPS $(ratio "${KB[eps1000000]}" "${KB[read1000000]}"), SVG $(ratio "${KB[svg1000000]}" "${KB[read1000000]}")"
for M in 100000 1000000; do
  FILE=$(placed_network 100000 "$M")
  bench_run "$PY" -c "$YARDSTICK" "$FILE" "$OUT/nx"
  NXSVG=$(bench_field "svg seconds")
  NXEPS=$(bench_field "eps seconds")
  echo "networkx + matplotlib, $M edges: SVG $NXSVG s, EPS $NXEPS s"
  echo "  speed ratios (networkx + matplotlib time / omrex time): SVG $(ratio "$NXSVG" "${SEC[svg$M]}"), EPS $(ratio "$NXEPS" "${SEC[eps$M]}")"
done
bench_load "at the end"

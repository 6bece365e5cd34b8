#!/usr/bin/env bash
# Times community detection on a planted-partition network of about a million edges against
# python3-igraph's community_multilevel (single-threaded C) in the same run, alternately
# (ours first in odd runs, igraph's first in even runs). Each side reads the network first,
# untimed. Ours: Louvain with one restart, Louvain with 10 restarts (on every core) and VOS
# clustering with one restart, each in a process of its own so that each has its own peak
# memory. Prints medians [least .. most], the modularity each reaches, peak memory and the
# ratios the benchmark is about: Louvain against igraph, 10 restarts against one igraph run,
# VOS against our Louvain.
#
# usage: bench/clustering_bench.sh [BUILD_DIR] [GROUPS] [GROUP_SIZE] [DEGREE] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
GROUPS_=${2:-100}
SIZE=${3:-1000}
DEGREE=${4:-20}
RUNS=${5:-5}
PROGRAM="$BUILD/bench/clustering_net"
bench_require "$PROGRAM" "$BUILD" clustering_net

# The planted-partition network: GROUPS_ groups of SIZE vertices, each vertex with about
# DEGREE edges, 90% of them inside its group; generated once, deterministically.
FILE="$BUILD/bench-data/planted_${GROUPS_}_${SIZE}_${DEGREE}.net"
mkdir -p "$BUILD/bench-data"
if [ ! -s "$FILE" ]; then
  echo "generating $FILE ..." >&2
  "$PY" - "$FILE" "$GROUPS_" "$SIZE" "$DEGREE" <<'PYEOF'
import os, sys
import numpy as np
path, groups, size, degree = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
n = groups * size
m = n * degree // 2
rng = np.random.default_rng(20261213)
a = rng.integers(0, n, m)
inside = rng.random(m) < 0.9
b = np.where(inside, (a // size) * size + rng.integers(0, size, m), rng.integers(0, n, m))
keep = a != b
a, b = a[keep] + 1, b[keep] + 1
with open(path + ".part", "w") as f:
    f.write("*Vertices %d\n*Edges\n" % n)
    np.savetxt(f, np.column_stack((a, b)), fmt="%d")
os.replace(path + ".part", path)
PYEOF
fi
cat "$FILE" >/dev/null

IGRAPH='
import sys, time, random
import igraph
g = igraph.Graph.Read(sys.argv[1], format="net")
random.seed(1)
t0 = time.perf_counter()
c = g.community_multilevel()
print("seconds: %.3f" % (time.perf_counter() - t0))
print("modularity: %.6f" % c.modularity)
print("clusters: %d" % len(c))
'

declare -A secs kb mod
run() {  # name, command...
  local name=$1
  shift
  bench_run "$@"
  secs[$name]+="$(bench_field seconds) " kb[$name]+="$RUN_KB " mod[$name]=$(bench_field modularity)
}
run_ours() {
  run louvain "$PROGRAM" "$FILE" louvain
  run louvain10 "$PROGRAM" "$FILE" louvain10
  run vos "$PROGRAM" "$FILE" vos
}
run_igraph() { run igraph "$PY" -c "$IGRAPH" "$FILE"; }
bench_load before
for ((r = 1; r <= RUNS; r++)); do
  if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  echo "run $r: louvain $(echo ${secs[louvain]} | awk '{print $NF}') s, igraph $(echo ${secs[igraph]} | awk '{print $NF}') s"
done
bench_load after
med() { bench_median ${secs[$1]}; }
echo "seconds, median [least .. most] of $RUNS alternated runs (modularity reached, peak memory):"
for name in louvain louvain10 vos igraph; do
  printf "  %-10s %s  Q=%s  %.1f MB\n" "$name" "$(bench_stats ${secs[$name]})" "${mod[$name]}" \
    "$(awk -v k="$(bench_median ${kb[$name]})" 'BEGIN {print k / 1024}')"
done
awk -v l="$(med louvain)" -v l10="$(med louvain10)" -v v="$(med vos)" -v i="$(med igraph)" \
    -v ql="${mod[louvain]}" -v qi="${mod[igraph]}" 'BEGIN {
  printf "Louvain speed ratio (igraph time / omrex time): %.2f (wanted >= 1.5)\n", (l > 0 ? i / l : 0)
  printf "10 restarts against one igraph run (omrex time / igraph time): %.2f (wanted <= 2)\n", (i > 0 ? l10 / i : 0)
  printf "VOS against our Louvain (VOS time / Louvain time): %.2f (wanted <= 1.5)\n", (l > 0 ? v / l : 0)
  printf "modularity: omrex %.6f, igraph %.6f (difference %.6f, wanted >= -0.005)\n", ql, qi, ql - qi
}'

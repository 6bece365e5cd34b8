#!/usr/bin/env bash
# Times the energy layouts against python3-igraph on connected random networks of 1,000 and
# 5,000 vertices (a random tree plus random edges, three lines per vertex), generated once
# into BUILD_DIR/bench-data:
#   - Fruchterman-Reingold in 2D (build/release/bench/layout_net frucht), on one thread and
#     on every core, against igraph's layout_fruchterman_reingold with the same number of
#     iterations: grid=False (every pair, as ours) and igraph's default (grid="auto", which
#     above 1,000 vertices only lets near vertices repel);
#   - Kamada-Kawai (layout_net kamada) against igraph's layout_kamada_kawai with as many
#     iterations as ours made and epsilon=0.
# Then the structural layouts:
#   - Pivot MDS with 50 pivots (layout_net pivotmds) against igraph's layout_mds (classical
#     scaling of all distances) at 5,000 vertices, and alone on 100,000 vertices and
#     1,000,000 lines;
#   - the eigenvector layout of the eigenvalues 1, 2, 3 (layout_net eigen) against scipy's
#     eigsh of the same Laplacian (k=4, which="SA": the constant vector and the next three)
#     at 5,000 vertices and at 100,000 vertices and 1,000,000 lines. What each is asked:
#     scipy (ARPACK) stops when each pair's residual is at most tol=1e-10 times its value
#     u; ours (Spectra, on s I - L deflated, s the Gershgorin bound of L) when it is at most
#     1e-12 times s - u. Both land near 1e-11 on these networks: the script prints the
#     largest residual |L x - u x| of each side's three vectors, computed outside the
#     solvers, and how far apart the values are (they must agree to 1e-6);
#   - the correlation of layout and graph distances (layout_net corr, one breadth-first
#     search per vertex on every core, O(n) memory) against numpy/scipy computing the
#     same r on the same positions (csgraph shortest_path and cdist from chunks of 500
#     sources, O(500 n) memory) at 5,000 and 20,000 vertices; both r are printed.
# Each side reads the network first, untimed, and the energy layouts start from random
# positions. The pairs run RUNS times alternately; prints the median seconds of each and
# the ratios (peer time / omrex time: above 1 means omrex is faster).
#
# usage: bench/layout_bench.sh [BUILD_DIR] [RUNS] [structural]
#   structural: the structural layouts only
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
RUNS=${2:-3}
ONLY=${3:-}
PROGRAM="$BUILD/bench/layout_net"
bench_require "$PROGRAM" "$BUILD" layout_net

# A connected random network of n vertices: vertex v > 1 joined to a random earlier one,
# then random edges up to 3 n lines (or PER n lines).
layout_network() {
  local n=$1 per=${2:-3} file="$BUILD/bench-data/layout_$1_${2:-3}.net"
  mkdir -p "$BUILD/bench-data"
  if [ ! -s "$file" ]; then
    "$PY" - "$file" "$n" "$per" <<'EOF'
import random, sys
path, n, per = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(20261213)
lines = [(rng.randrange(1, v), v) for v in range(2, n + 1)]
while len(lines) < per * n:
    a, b = rng.randrange(1, n + 1), rng.randrange(1, n + 1)
    if a != b:
        lines.append((a, b))
with open(path, "w", encoding="utf-8", newline="\n") as f:
    f.write("*Vertices %d\n*Edges\n" % n)
    f.write("".join("%d %d 1\n" % l for l in lines))
EOF
  fi
  echo "$file"
}

IGRAPH_LAYOUT='
import sys, time
import igraph
what, path, iterations = sys.argv[1], sys.argv[2], int(sys.argv[3])
g = igraph.Graph.Read(path)
t0 = time.perf_counter()
if what == "frucht":
    g.layout_fruchterman_reingold(niter=iterations, grid=False)
elif what == "frucht-grid":
    g.layout_fruchterman_reingold(niter=iterations)
else:
    g.layout_kamada_kawai(maxiter=iterations, epsilon=0)
print("seconds: %.3f" % (time.perf_counter() - t0))
'

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

for N in 1000 5000; do
  [ "$ONLY" = structural ] && break
  FILE=$(layout_network "$N")
  echo "network: $FILE ($N vertices, $((3 * N)) edges)"
  declare -a fr1=() frall=() kk1=() kkall=() igfr=() igfrgrid=() igkk=()
  run_ours() {
    bench_run "$PROGRAM" frucht "$FILE" 1
    fr1+=("$(bench_field seconds)"); FR_IT=$(bench_field iterations)
    bench_run "$PROGRAM" frucht "$FILE" 0
    frall+=("$(bench_field seconds)")
    bench_run "$PROGRAM" kamada "$FILE" 1
    kk1+=("$(bench_field seconds)"); KK_IT=$(bench_field iterations)
    KK_STRESS="$(bench_field "stress at the start") -> $(bench_field stress)"
    bench_run "$PROGRAM" kamada "$FILE" 0
    kkall+=("$(bench_field seconds)")
  }
  run_igraph() {
    bench_run "$PY" -c "$IGRAPH_LAYOUT" frucht "$FILE" "$FR_IT"
    igfr+=("$(bench_field seconds)")
    bench_run "$PY" -c "$IGRAPH_LAYOUT" frucht-grid "$FILE" "$FR_IT"
    igfrgrid+=("$(bench_field seconds)")
    bench_run "$PY" -c "$IGRAPH_LAYOUT" kamada "$FILE" "$KK_IT"
    igkk+=("$(bench_field seconds)")
  }
  run_ours  # the first run tells the iteration counts
  run_igraph
  for ((r = 2; r <= RUNS; r++)); do
    if ((r % 2)); then run_ours; run_igraph; else run_igraph; run_ours; fi
  done
  echo "  Fruchterman-Reingold: $FR_IT iterations; Kamada-Kawai: $KK_IT iterations (stress $KK_STRESS)"
  echo "  seconds, median [least .. most] of $RUNS runs:"
  echo "    Fruchterman-Reingold  omrex 1 thread      $(bench_stats "${fr1[@]}")"
  echo "                          omrex every core    $(bench_stats "${frall[@]}")"
  echo "                          igraph, every pair  $(bench_stats "${igfr[@]}")"
  echo "                          igraph, grid=auto   $(bench_stats "${igfrgrid[@]}")"
  echo "    Kamada-Kawai          omrex 1 thread      $(bench_stats "${kk1[@]}")"
  echo "                          omrex every core    $(bench_stats "${kkall[@]}")"
  echo "                          igraph              $(bench_stats "${igkk[@]}")"
  f1=$(bench_median "${fr1[@]}") fa=$(bench_median "${frall[@]}")
  k1=$(bench_median "${kk1[@]}") ka=$(bench_median "${kkall[@]}")
  gf=$(bench_median "${igfr[@]}") gg=$(bench_median "${igfrgrid[@]}") gk=$(bench_median "${igkk[@]}")
  echo "  speed ratios (igraph time / omrex time):"
  echo "    Fruchterman-Reingold, 1 thread:   $(ratio "$gf" "$f1") (igraph grid=auto: $(ratio "$gg" "$f1"))"
  echo "    Fruchterman-Reingold, every core: $(ratio "$gf" "$fa") (igraph grid=auto: $(ratio "$gg" "$fa"))"
  echo "    Kamada-Kawai, 1 thread:           $(ratio "$gk" "$k1")"
  echo "    Kamada-Kawai, every core:         $(ratio "$gk" "$ka")"
done

IGRAPH_MDS='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
t0 = time.perf_counter()
g.layout_mds(dim=2)
print("seconds: %.3f" % (time.perf_counter() - t0))
'
# The network as a scipy matrix a of n vertices (the lines as read, each once).
SCIPY_READ='
import sys, time
import numpy as np
import scipy.sparse as sp
n, rows, cols = None, [], []
with open(sys.argv[1]) as f:
    for line in f:
        p = line.split()
        if p[0] == "*Vertices": n = int(p[1])
        elif p[0][0] != "*": rows.append(int(p[0]) - 1); cols.append(int(p[1]) - 1)
a = sp.coo_matrix((np.ones(len(rows)), (rows, cols)), shape=(n, n)).tocsr()
'
SCIPY_EIGEN="$SCIPY_READ"'
from scipy.sparse.linalg import eigsh
a = a + a.T
lap = (sp.diags(np.asarray(a.sum(axis=1)).ravel()) - a).tocsr()
t0 = time.perf_counter()
w, v = eigsh(lap, k=4, which="SA", tol=1e-10)
print("seconds: %.3f" % (time.perf_counter() - t0))
o = np.argsort(w)[1:]
print("values: %s" % " ".join("%.10f" % x for x in w[o]))
print("residual: %.3g" % max(np.linalg.norm(lap @ v[:, k] - w[k] * v[:, k]) for k in o))
'
# The correlation of the distances of vertex v at the fractional parts of v times three
# irrational numbers (as layout_net corr places them) with the breadth-first distances,
# over the pairs of the largest component: distances from chunks of 500 sources at a time
# (csgraph shortest_path and cdist), the five sums per component added up.
SCIPY_CORR="$SCIPY_READ"'
from scipy.sparse.csgraph import shortest_path, connected_components
from scipy.spatial.distance import cdist
v = np.arange(1, n + 1, dtype=float)
xyz = np.stack([(v * 0.6180339887498949) % 1.0, (v * 0.41421356237309503) % 1.0,
                (v * 0.7320508075688772) % 1.0], axis=1)
t0 = time.perf_counter()
k, label = connected_components(a, directed=False)
sums = np.zeros((6, k))
for start in range(0, n, 500):
    idx = np.arange(start, min(n, start + 500))
    d = shortest_path(a, directed=False, unweighted=True, indices=idx)
    keep = np.isfinite(d) & (np.arange(n)[None, :] > idx[:, None])
    g = d[keep]
    l = cdist(xyz[idx], xyz)[keep]
    c = np.broadcast_to(label[idx][:, None], d.shape)[keep]
    for j, w in enumerate((None, l, g, l * l, g * g, l * g)):
        sums[j] += np.bincount(c, weights=w, minlength=k)
big = np.argmax(np.bincount(label))
m, sl, sg, sll, sgg, slg = sums[:, big]
r = (slg - sl * sg / m) / np.sqrt((sll - sl * sl / m) * (sgg - sg * sg / m))
print("seconds: %.3f" % (time.perf_counter() - t0))
print("correlation: %.6f" % r)
'
# The largest difference between two lists of numbers.
differ() { awk -v a="$1" -v b="$2" 'BEGIN {split(a, x, " "); split(b, y, " "); m = 0
  for (i in x) {d = x[i] - y[i]; if (d < 0) d = -d; if (d > m) m = d}; printf "%.2g", m}'; }

echo "structural layouts:"
FILE=$(layout_network 5000)
declare -a mds=() igmds=() eig=() sceig=() cor=() sccor=()
for ((r = 1; r <= RUNS; r++)); do
  bench_run "$PROGRAM" pivotmds "$FILE" 0 50; mds+=("$(bench_field seconds)")
  bench_run "$PY" -c "$IGRAPH_MDS" "$FILE"; igmds+=("$(bench_field seconds)")
  bench_run "$PROGRAM" eigen "$FILE" 0; eig+=("$(bench_field seconds)")
  OURS=$(bench_field "laplacian values") OURS_RES=$(bench_field residual)
  bench_run "$PY" -c "$SCIPY_EIGEN" "$FILE"; sceig+=("$(bench_field seconds)")
  THEIRS=$(bench_field values) THEIRS_RES=$(bench_field residual)
  bench_run "$PROGRAM" corr "$FILE" 0; cor+=("$(bench_field seconds)"); OURS_R=$(bench_field correlation)
  bench_run "$PY" -c "$SCIPY_CORR" "$FILE"; sccor+=("$(bench_field seconds)"); THEIRS_R=$(bench_field correlation)
done
echo "  5,000 vertices, seconds, median [least .. most] of $RUNS runs:"
echo "    Pivot MDS, 50 pivots   omrex   $(bench_stats "${mds[@]}")   igraph layout_mds $(bench_stats "${igmds[@]}")"
echo "    eigenvectors 1 2 3     omrex   $(bench_stats "${eig[@]}")   scipy eigsh $(bench_stats "${sceig[@]}")"
echo "      (Laplacian values: ours $OURS, scipy $THEIRS, apart at most $(differ "$OURS" "$THEIRS");"
echo "       largest residual |L x - u x|: ours $OURS_RES, scipy $THEIRS_RES)"
echo "    correlation            omrex   $(bench_stats "${cor[@]}")   scipy $(bench_stats "${sccor[@]}")"
echo "      (r: ours $OURS_R, scipy $THEIRS_R)"
echo "  speed ratios (peer time / omrex time):"
echo "    Pivot MDS vs igraph layout_mds: $(ratio "$(bench_median "${igmds[@]}")" "$(bench_median "${mds[@]}")")"
echo "    eigenvectors vs scipy eigsh:    $(ratio "$(bench_median "${sceig[@]}")" "$(bench_median "${eig[@]}")")"
echo "    correlation vs scipy:           $(ratio "$(bench_median "${sccor[@]}")" "$(bench_median "${cor[@]}")")"

BIG=$(layout_network 100000 10)
bench_run "$PROGRAM" pivotmds "$BIG" 0 50
echo "  Pivot MDS, 50 pivots, 100,000 vertices and 1,000,000 lines: $(bench_field seconds) s, peak memory $RUN_KB kB"
declare -a eig=() sceig=()
for ((r = 1; r <= RUNS; r++)); do
  bench_run "$PROGRAM" eigen "$BIG" 0; eig+=("$(bench_field seconds)")
  OURS=$(bench_field "laplacian values") OURS_RES=$(bench_field residual) OURS_KB=$RUN_KB
  bench_run "$PY" -c "$SCIPY_EIGEN" "$BIG"; sceig+=("$(bench_field seconds)")
  THEIRS=$(bench_field values) THEIRS_RES=$(bench_field residual)
done
echo "  eigenvectors 1 2 3, 100,000 vertices and 1,000,000 lines, median [least .. most] of $RUNS runs:"
echo "    omrex $(bench_stats "${eig[@]}") s (peak memory $OURS_KB kB), scipy eigsh $(bench_stats "${sceig[@]}") s"
echo "    (Laplacian values: ours $OURS, scipy $THEIRS, apart at most $(differ "$OURS" "$THEIRS");"
echo "     largest residual |L x - u x|: ours $OURS_RES, scipy $THEIRS_RES)"
echo "    ratio (scipy / omrex): $(ratio "$(bench_median "${sceig[@]}")" "$(bench_median "${eig[@]}")")"
MID=$(layout_network 20000)
declare -a cor=() sccor=()
for ((r = 1; r <= RUNS; r++)); do
  bench_run "$PROGRAM" corr "$MID" 0; cor+=("$(bench_field seconds)"); OURS_R=$(bench_field correlation) OURS_KB=$RUN_KB
  bench_run "$PY" -c "$SCIPY_CORR" "$MID"; sccor+=("$(bench_field seconds)"); THEIRS_R=$(bench_field correlation) THEIRS_KB=$RUN_KB
done
echo "  correlation, 20,000 vertices, median [least .. most] of $RUNS runs:"
echo "    omrex $(bench_stats "${cor[@]}") s (peak memory $OURS_KB kB), scipy $(bench_stats "${sccor[@]}") s (peak memory $THEIRS_KB kB)"
echo "    (r: ours $OURS_R, scipy $THEIRS_R)"
echo "    ratio (scipy / omrex): $(ratio "$(bench_median "${sccor[@]}")" "$(bench_median "${cor[@]}")")"

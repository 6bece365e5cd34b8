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
# SECTIONS (default "louvain partition hierarchical transforms") names the parts to run.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
GROUPS_=${2:-100}
SIZE=${3:-1000}
DEGREE=${4:-20}
RUNS=${5:-5}
SECTIONS=${SECTIONS:-louvain partition hierarchical transforms}
want() { [[ " $SECTIONS " == *" $1 "* ]]; }

if want louvain; then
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

fi

# ---------------------------------------------------------------- partition-based commands
if want partition; then
# (the fragment search, reductions and transformations by a partition)
# A random simple graph of N3 vertices and M3 edges (default 10^5 and 10^6), generated once;
# the induced triangles and 4-cycles found by our fragment search and counted by igraph's
# motifs_randesu (which counts induced connected subgraphs by isomorphism class) in the
# same run, and the degree reduction, line removal and identification by a partition of
# 1000 classes timed on it. Both sides run pinned to the same CPUs (FCORES, default the
# first four): ours reads the network and indexes its lines with threads and searches on
# one, igraph counts on one (its OpenMP given as many threads as the CPUs).
N3=${N3:-100000}
M3=${M3:-1000000}
FCORES=${FCORES:-0-$(($(nproc) < 4 ? $(nproc) - 1 : 3))}
FTHREADS=$(taskset -c "$FCORES" nproc)
FPIN=(taskset -c "$FCORES" env "OMP_NUM_THREADS=$FTHREADS" "OPENBLAS_NUM_THREADS=$FTHREADS")
PROGRAM3="$BUILD/bench/clustering3_net"
bench_require "$PROGRAM3" "$BUILD" clustering3_net
bench_require "$BUILD/omrex" "$BUILD" omrex
OMREX=$(realpath "$BUILD/omrex")
# A simple graph of N vertices and M edges, generated once into FILE: uniformly random
# pairs, or with a GROUP size, 90% of the edges inside groups of that many consecutive
# vertices.
simple_graph() {  # file, n, m, group size (0: none)
  [ -s "$1" ] && return
  echo "generating $1 ..." >&2
  "$PY" - "$@" <<'PYEOF'
import os, sys
import numpy as np
path, n, m, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
rng = np.random.default_rng(20261213)
if size:
    a = rng.integers(0, n, 2 * m)
    inside = rng.random(2 * m) < 0.9
    b = np.where(inside, (a // size) * size + rng.integers(0, size, 2 * m), rng.integers(0, n, 2 * m))
    a, b = a + 1, b + 1
else:
    a = rng.integers(1, n + 1, 2 * m)
    b = rng.integers(1, n + 1, 2 * m)
lo, hi = np.minimum(a, b), np.maximum(a, b)
pairs = np.unique(np.column_stack((lo, hi))[lo != hi], axis=0)
pairs = pairs[rng.permutation(len(pairs))[:m]]
with open(path + ".part", "w") as f:
    f.write("*Vertices %d\n*Edges\n" % n)
    np.savetxt(f, pairs, fmt="%d")
os.replace(path + ".part", path)
PYEOF
}
FILE3="$BUILD/bench-data/simple_graph_${N3}_${M3}.net"
simple_graph "$FILE3" "$N3" "$M3" 0

# Each side as a user runs it, in a process of its own, timed whole (wall) with its peak
# memory: ours, the program replaying a macro that reads the fragment (a cycle of edges)
# and the network and runs the command (induced, each vertex set once, the hierarchy of
# the occurrences and the partition of counts made, no subnetwork extracted), its count
# read from the report it saves; igraph's, python reading the network and counting the
# motifs. Each side also times its search alone: ours with clustering3_net (after its own
# read), igraph's around motifs_randesu.
MOTIFS='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1], format="net").as_undirected()
size = int(sys.argv[2])
target = igraph.Graph.Ring(size).isoclass()
t0 = time.perf_counter()
counts = g.motifs_randesu(size=size)
print("seconds: %.3f" % (time.perf_counter() - t0))
print("count: %d" % counts[target])
'
FRAGDIR=$(mktemp -d)
trap 'rm -rf "$FRAGDIR"' EXIT
for size in 3 4; do
  { echo "*Vertices $size"; echo "*Edges"; for ((v = 1; v <= size; v++)); do echo "$v $((v % size + 1))"; done; } \
    >"$FRAGDIR/cycle_$size.net"
done
# The macro of the command on a network file for a cycle of size vertices; prints its path.
fragment_macro() {  # network file, size
  local file dim mcr
  file=$(realpath "$1")
  dim=$(awk 'NR == 1 {print $2; exit}' "$file")
  mcr="$FRAGDIR/$(basename "$file" .net)_$2.mcr"
  printf '%s\n' "NETBEGIN 1" "CLUBEGIN 1" "PERBEGIN 1" "CLSBEGIN 1" "HIEBEGIN 1" "VECBEGIN 1" \
    "N 1 RDN \"$FRAGDIR/cycle_$2.net\" ($2)" "N 2 RDN \"$file\" ($dim)" \
    "C 1 FRAGNSNL 1 2 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE FALSE ($dim)" \
    "SAVEREPORT \"$FRAGDIR/fragments.rep\"" >"$mcr"
  echo "$mcr"
}
declare -A fsecs falone fkb fcount
frun() {  # name, command...
  local name=$1
  shift
  bench_run "${FPIN[@]}" "$@"
  fsecs[$name]+="$RUN_SECONDS " falone[$name]+="$(bench_field seconds) " fkb[$name]+="$RUN_KB "
  fcount[$name]=$(bench_field count)
}
fours() {  # name, file, size: the command, then the search alone
  rm -f "$FRAGDIR/fragments.rep"
  bench_run "${FPIN[@]}" env -C "$FRAGDIR" "$OMREX" "$(fragment_macro "$2" "$3")"
  fsecs[$1]+="$RUN_SECONDS " fkb[$1]+="$RUN_KB "
  fcount[$1]=$(awk '/ fragments found\.$/ && !/^ / {c = $1} END {print c}' "$FRAGDIR/fragments.rep")
  bench_run "${FPIN[@]}" "$PROGRAM3" "$2" "$([ "$3" = 3 ] && echo triangles || echo squares)"
  falone[$1]+="$(bench_field seconds) "
}
# runs, name, file, size: both sides, ours first in odd runs, igraph's first in even runs.
fcompare() {
  local r runs=$1 name=$2 file=$3 size=$4
  local peer=(frun "${name}_igraph" "$PY" -c "$MOTIFS" "$file" "$size")
  for ((r = 1; r <= runs; r++)); do
    if ((r % 2)); then fours "${name}_omrex" "$file" "$size"; "${peer[@]}"
    else "${peer[@]}"; fours "${name}_omrex" "$file" "$size"; fi
  done
}
mb() { awk -v k="$(bench_median $1)" 'BEGIN {printf "%.1f", k / 1024}'; }
freport() {  # name, caption, runs
  local name=$1 o="${1}_omrex" i="${1}_igraph"
  echo "$2, median [least .. most] of $3 alternated runs: whole job (read + search) seconds; the search alone; peak memory; count"
  printf "  %-14s %s  alone %s  %8s MB  count %s\n" "omrex command" "$(bench_stats ${fsecs[$o]})" \
    "$(bench_stats ${falone[$o]})" "$(mb "${fkb[$o]}")" "${fcount[$o]}"
  printf "  %-14s %s  alone %s  %8s MB  count %s\n" "igraph motifs" "$(bench_stats ${fsecs[$i]})" \
    "$(bench_stats ${falone[$i]})" "$(mb "${fkb[$i]}")" "${fcount[$i]}"
  awk -v o="$(bench_median ${fsecs[$o]})" -v i="$(bench_median ${fsecs[$i]})" \
      -v oa="$(bench_median ${falone[$o]})" -v ia="$(bench_median ${falone[$i]})" \
      -v om="$(bench_median ${fkb[$o]})" -v im="$(bench_median ${fkb[$i]})" \
      -v co="${fcount[$o]}" -v ci="${fcount[$i]}" -v name="$2" 'BEGIN {
    printf "%s: speed ratio (igraph time / omrex time) whole job %.2f, search alone %.2f (wanted >= 2); memory ratio (omrex / igraph) %.2f (wanted <= 1); counts %s\n",
      name, (o > 0 ? i / o : 0), (oa > 0 ? ia / oa : 0), (im > 0 ? om / im : 0), (co == ci ? "equal" : "DIFFER")
    printf "%s: %.0f occurrences per second of the search alone\n", name, (oa > 0 ? co / oa : 0)
  }'
}
echo "fragment search on CPUs $FCORES ($FTHREADS): omrex up to $FTHREADS threads (the read and the index of its lines; the search on one), igraph single-threaded (OpenMP $FTHREADS)"
bench_load before
fcompare "$RUNS" triangles "$FILE3" 3
fcompare "$RUNS" squares "$FILE3" 4
bench_load after
freport triangles "induced triangles in the random network ($N3 vertices, $M3 edges)" "$RUNS"
freport squares "induced 4-cycles in the random network" "$RUNS"

# The same-vertices test at scale: a clustered simple graph of NC vertices and MC edges
# (default 10^5 and 10^6) in groups of GC vertices (default 1000), 90% of the edges inside a
# group, generated once. Its induced triangles (about 10^5) are each reached by 6 mappings
# and its induced 4-cycles (about 1.3 million) by 8, so all but one mapping of each vertex
# set is dropped by the same-vertices test, and the command's hierarchy has one child per
# vertex set. Triangles RUNS times, 4-cycles C4RUNS times (default 1: igraph takes about
# two minutes).
NC=${NC:-100000}
MC=${MC:-1000000}
GC=${GC:-1000}
C4RUNS=${C4RUNS:-1}
FILEC="$BUILD/bench-data/clustered_${NC}_${MC}_${GC}.net"
simple_graph "$FILEC" "$NC" "$MC" "$GC"
cat "$FILEC" >/dev/null
bench_load before
fcompare "$RUNS" c_triangles "$FILEC" 3
fcompare "$C4RUNS" c_squares "$FILEC" 4
bench_load after
freport c_triangles "clustered triangles ($NC vertices, $MC edges)" "$RUNS"
freport c_squares "clustered 4-cycles" "$C4RUNS"

bench_run "$PROGRAM3" "$FILE3" reductions
for key in degree_seconds degree_kept remove_between_seconds lines_left identify_seconds identified_lines; do
  printf "  %-24s %s\n" "$key" "$(bench_field $key)"
done

fi

# ---------------------------------------------------------------- hierarchical clustering
if want hierarchical; then
# Complete dissimilarity networks (pairs i < j row by row) of each size in HSIZES (default
# 3000 and 10000 items: 4.5 and 50 million lines) and each kind of values in HKINDS, generated
# once: "integers" a random order of 1, 2, ... (all distinct), "decimals" the same divided by
# 1000 (k/1000, distinct, written with three decimals), "levels" 100 decimal levels 0.01 ..
# 1.00 (many ties), "ties" the integers 1 .. 20 (counts, path lengths: ties everywhere). Each
# side reads the file and clusters it in one timed process (the whole job), and times the
# clustering alone too: ours with hierarchical_net (the clustering alone makes and fills
# the matrix from the lines and merges), scipy's linkage after numpy's loadtxt read the file
# (the values in the pair order are scipy's condensed matrix, copied into an array of its
# own so that linkage does not copy it again: the peak memory of the peer holds that copy,
# as it would hold the one linkage makes), R's hclust after scan read it
# (the same order is R's dist). Like with like: single, complete and average against scipy;
# our Ward (Lance-Williams Ward on the dissimilarities themselves) against R's ward.D; our
# Ward^2 (Ward on the squares) against scipy's ward (R's ward.D2: the same tree, heights the
# square roots of ours). Both sides run pinned to the same CPUs (HCORES, default the first
# four), alternately (ours first in odd runs); ours may use every one of them, the peers run
# single-threaded C and Fortran, their BLAS given as many threads. Memory: the input (what
# the values read from the file hold: for us the network of n(n-1)/2 lines, for the peers
# the vector of values) and the clustering's own (the peak beyond it). The merges of the
# two sides are compared (see HCOMPARE). HMETHODS chooses among the methods (default all).
HSIZES=${HSIZES:-3000 10000}
HKINDS=${HKINDS:-integers decimals levels ties}
HRUNS=${HRUNS:-3}
HCORES=${HCORES:-0-$(($(nproc) < 4 ? $(nproc) - 1 : 3))}
HTHREADS=$(taskset -c "$HCORES" nproc)
PROGRAMH="$BUILD/bench/hierarchical_net"
bench_require "$PROGRAMH" "$BUILD" hierarchical_net
mkdir -p "$BUILD/bench-data"
hfile() { echo "$BUILD/bench-data/dissimilarities_$1_$2.net"; }
for nh in $HSIZES; do
  for kind in $HKINDS; do
    FILEH=$(hfile "$kind" "$nh")
    [ -s "$FILEH" ] && continue
    echo "generating $FILEH ..." >&2
    "$PY" - "$FILEH" "$nh" "$kind" <<'PYEOF'
import os, sys
import numpy as np
path, n, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rng = np.random.default_rng(20261213)
m = n * (n - 1) // 2
if kind in ("integers", "decimals"):
    v = rng.permutation(m) + 1
else:
    v = 1 + rng.integers(0, 100 if kind == "levels" else 20, m)
if kind == "decimals":
    text = lambda a, b, x: "%d %d %d.%03d" % (a, b, x // 1000, x % 1000)
elif kind == "levels":
    text = lambda a, b, x: "%d %d %d.%02d" % (a, b, x // 100, x % 100)
else:
    text = lambda a, b, x: "%d %d %d" % (a, b, x)
with open(path + ".part", "w") as f:
    f.write("*Vertices %d\n*Edges\n" % n)
    k = 0
    for i in range(1, n):
        row = v[k:k + n - i].tolist()
        f.write("\n".join(text(i, j, x) for j, x in zip(range(i + 1, n + 1), row)))
        f.write("\n")
        k += n - i
os.replace(path + ".part", path)
PYEOF
  done
done
SCIPY='
import sys, time
t0 = time.perf_counter()
import numpy as np
from scipy.cluster.hierarchy import linkage
def megabytes(key):
    for line in open("/proc/self/status"):
        if line.startswith(key + ":"):
            return int(line.split()[1]) / 1024
values = np.loadtxt(sys.argv[1], skiprows=2, usecols=2, dtype=np.float64)
# loadtxt gives a view of its own buffer, which linkage would copy inside the timed call
# (400 MB of fresh pages at 10^4 items); an array that owns its memory, as pdist gives, is
# the fast path of the peer.
values = values.copy()
inputmb = megabytes("VmRSS")
t1 = time.perf_counter()
z = linkage(values, method=sys.argv[2])
t2 = time.perf_counter()
print("seconds: %.3f" % (t2 - t0))
print("cluster_seconds: %.3f" % (t2 - t1))
print("last_height: %.6f" % z[-1, 2])
print("input_mb: %.1f" % inputmb)
n = len(z) + 1
least = [0] * len(z)
with open(sys.argv[3], "w") as f:
    for k, (a, b, h, _) in enumerate(z):
        a = int(a) + 1 if a < n else least[int(a) - n]
        b = int(b) + 1 if b < n else least[int(b) - n]
        least[k] = min(a, b)
        f.write("%.17g %d %d\n" % (h, min(a, b), max(a, b)))
'
RHCLUST='
args <- commandArgs(trailingOnly = TRUE)
t0 <- proc.time()[["elapsed"]]
megabytes <- function(key) {
  s <- grep(paste0("^", key, ":"), readLines("/proc/self/status"), value = TRUE)
  as.numeric(strsplit(s, " +")[[1]][2]) / 1024
}
n <- as.integer(strsplit(readLines(args[1], n = 1), " +")[[1]][2])
x <- scan(args[1], what = list(0L, 0L, 0), skip = 2, quiet = TRUE)
d <- structure(x[[3]], Size = n, Diag = FALSE, Upper = FALSE, method = "given", class = "dist")
rm(x)
inputmb <- megabytes("VmRSS")
t1 <- proc.time()[["elapsed"]]
h <- hclust(d, method = args[2])
t2 <- proc.time()[["elapsed"]]
cat(sprintf("seconds: %.3f\ncluster_seconds: %.3f\nlast_height: %.6f\ninput_mb: %.1f\n", t2 - t0, t2 - t1, max(h$height), inputmb))
m <- h$merge
least <- integer(nrow(m))
lines <- character(nrow(m))
for (k in seq_len(nrow(m))) {
  a <- if (m[k, 1] < 0) -m[k, 1] else least[m[k, 1]]
  b <- if (m[k, 2] < 0) -m[k, 2] else least[m[k, 2]]
  least[k] <- min(a, b)
  lines[k] <- sprintf("%.17g %d %d", h$height[k], min(a, b), max(a, b))
}
writeLines(lines, args[3])
'
# Compares the merges of two files of "height a b" lines (heights to a relative 1e-9; with
# "square", ours against the squares of the peer's). "merges" (distinct values): the same
# merges and heights. "heights" (single linkage with ties): the same heights, which ties do
# not change. "ties" (the other methods with ties, where which of equal pairs joins first
# changes the later heights): the same heights, or says that they differ.
HCOMPARE='
import sys
ours, peer, square, mode = sys.argv[1], sys.argv[2], sys.argv[3] == "square", sys.argv[4]
def read(path, sq):
    rows = []
    for line in open(path):
        h, a, b = line.split()
        h = float(h)
        rows.append((h * h if sq else h, int(a), int(b)))
    return rows
o, p = read(ours, False), read(peer, square)
close = lambda x, y: abs(x - y) <= 1e-9 * max(1.0, abs(x), abs(y))
same = len(o) == len(p) and all(close(x, y) for x, y in zip(sorted(r[0] for r in o), sorted(r[0] for r in p)))
if len(o) != len(p):
    print("DIFFERENT: %d merges against %d" % (len(o), len(p)))
elif mode == "ties":
    print("same heights" if same else "other heights (equal values joined in another order)")
elif not same:
    print("DIFFERENT heights")
elif mode == "heights":
    print("same heights")
elif sorted(r[1:] for r in o) == sorted(r[1:] for r in p):
    print("same merges and heights")
else:
    print("DIFFERENT merges, same heights")
'
HAVE_R=1
command -v Rscript >/dev/null || HAVE_R=0
if [ -z "${HMETHODS:-}" ]; then
  HMETHODS="single complete average ward2"
  ((HAVE_R)) && HMETHODS="$HMETHODS ward"
fi
PEERENV=(env "OPENBLAS_NUM_THREADS=$HTHREADS" "OMP_NUM_THREADS=$HTHREADS" "MKL_NUM_THREADS=$HTHREADS")
declare -A hsecs hcsecs hmsecs hkb hin hpeer hsame
hrun() {  # name, command...
  local name=$1
  shift
  bench_run taskset -c "$HCORES" "$@"
  hsecs[$name]+="$(bench_field seconds) " hcsecs[$name]+="$(bench_field cluster_seconds) "
  hkb[$name]+="$RUN_KB " hin[$name]+="$(bench_field input_mb) "
  hmsecs[$name]+="$(bench_field merge_seconds) "
}
MERGESO=$(mktemp)
MERGESP=$(mktemp)
for nh in $HSIZES; do
  for kind in $HKINDS; do
    FILEH=$(hfile "$kind" "$nh")
    cat "$FILEH" >/dev/null
    for ((r = 1; r <= HRUNS; r++)); do
      for method in $HMETHODS; do
        row="${nh}_${kind}_$method"
        ours=(hrun "omrex_$row" "$PROGRAMH" "$FILEH" "$method" "$MERGESO")
        square=plain
        case $method in
          ward) hpeer[$row]="R_ward.D"; peer=(hrun "peer_$row" "${PEERENV[@]}" Rscript -e "$RHCLUST" "$FILEH" ward.D "$MERGESP") ;;
          ward2) hpeer[$row]="scipy_ward"; square=square; peer=(hrun "peer_$row" "${PEERENV[@]}" "$PY" -c "$SCIPY" "$FILEH" ward "$MERGESP") ;;
          *) hpeer[$row]="scipy_$method"; peer=(hrun "peer_$row" "${PEERENV[@]}" "$PY" -c "$SCIPY" "$FILEH" "$method" "$MERGESP") ;;
        esac
        if ((r % 2)); then "${ours[@]}"; "${peer[@]}"; else "${peer[@]}"; "${ours[@]}"; fi
        if ((r == 1)); then
          mode=ties
          [[ $method == single ]] && mode=heights
          [[ $kind == integers || $kind == decimals ]] && mode=merges
          hsame[$row]=$("$PY" -c "$HCOMPARE" "$MERGESO" "$MERGESP" "$square" "$mode")
        fi
      done
    done
  done
done
rm -f "$MERGESO" "$MERGESP"
echo "hierarchical clustering read from a file, on CPUs $HCORES ($HTHREADS): omrex with $HTHREADS threads,"
echo "scipy and R single-threaded (BLAS threads $HTHREADS); median [least .. most] of $HRUNS alternated runs:"
echo "  whole job (read + clustering) seconds; the clustering alone seconds (ours: the matrix made and filled"
echo "  from the lines, and the merges, which are also given alone); peak memory = input + the job's own"
for nh in $HSIZES; do
  for kind in $HKINDS; do
    for method in $HMETHODS; do
      row="${nh}_${kind}_$method"
      echo " $nh items, $kind, $method:"
      for side in omrex peer; do
        name="${side}_$row"
        label=$([ $side = omrex ] && echo "omrex_$method" || echo "${hpeer[$row]}")
        merges=""
        [ $side = omrex ] && merges="  (merges $(bench_median ${hmsecs[$name]}))"
        printf "  %-16s %s  alone %s%s  %s\n" "$label" "$(bench_stats ${hsecs[$name]})" \
          "$(bench_stats ${hcsecs[$name]})" "$merges" \
          "$(awk -v k="$(bench_median ${hkb[$name]})" -v i="$(bench_median ${hin[$name]})" \
             'BEGIN {printf "%.0f MB = input %.0f MB + own %.0f MB", k / 1024, i, k / 1024 - i}')"
      done
      awk -v o="$(bench_median ${hsecs[omrex_$row]})" -v s="$(bench_median ${hsecs[peer_$row]})" \
          -v oc="$(bench_median ${hcsecs[omrex_$row]})" -v sc="$(bench_median ${hcsecs[peer_$row]})" \
          -v om="$(bench_median ${hkb[omrex_$row]})" -v sm="$(bench_median ${hkb[peer_$row]})" \
          -v p="${hpeer[$row]}" -v same="${hsame[$row]}" 'BEGIN {
        printf "  against %s: speed ratio (peer time / omrex time) whole job %.2f, clustering alone %.2f (wanted >= 1), memory ratio (omrex / peer) %.2f; %s\n",
          p, (o > 0 ? s / o : 0), (oc > 0 ? sc / oc : 0), (sm > 0 ? om / sm : 0), same
      }'
    done
  done
done

fi

# ---------------------------------------------------------------- network and hierarchy transforms
if want transforms; then
# A random recursive forest of NT vertices (default 10^6; vertex v > 1 hangs on a random
# earlier vertex, except every 1000th, which starts a tree) with a cycle through the first
# 100 vertices, generated once: the tree reduction (RED), its expansion (INVRED) and the
# network of the tree hierarchy (HIERNET) timed on it, against networkx's k_core(G, 2) (the
# core the reduction leaves) in the same run.
NT=${NT:-1000000}
PROGRAMT="$BUILD/bench/transforms_net"
bench_require "$PROGRAMT" "$BUILD" transforms_net
FILET="$BUILD/bench-data/forest_${NT}.net"
if [ ! -s "$FILET" ]; then
  echo "generating $FILET ..." >&2
  "$PY" - "$FILET" "$NT" <<'PYEOF'
import os, sys
import numpy as np
path, n = sys.argv[1], int(sys.argv[2])
rng = np.random.default_rng(20261213)
v = np.arange(2, n + 1)
parent = (rng.random(n - 1) * (v - 1)).astype(np.int64) + 1
keep = v % 1000 != 0
pairs = np.column_stack((parent[keep], v[keep]))
cycle = np.column_stack((np.arange(1, 101), np.roll(np.arange(1, 101), -1)))
with open(path + ".part", "w") as f:
    f.write("*Vertices %d\n*Edges\n" % n)
    np.savetxt(f, np.vstack((pairs, cycle)), fmt="%d")
os.replace(path + ".part", path)
PYEOF
fi
KCORE='
import sys, time
import networkx as nx
g = nx.Graph()
with open(sys.argv[1]) as f:
    n = int(f.readline().split()[1])
    f.readline()
    g.add_nodes_from(range(1, n + 1))
    g.add_edges_from(tuple(map(int, line.split()[:2])) for line in f)
g.remove_edges_from(list(nx.selfloop_edges(g)))
t0 = time.perf_counter()
core = nx.k_core(g, 2)
print("seconds: %.3f" % (time.perf_counter() - t0))
print("core_vertices: %d" % core.number_of_nodes())
'
bench_run "$PROGRAMT" "$FILET"
for key in lines reduce_seconds core_vertices expand_seconds expanded_lines hiernet_seconds; do
  printf "  %-16s %s\n" "$key" "$(bench_field $key)"
done
RED_SECONDS=$(bench_field reduce_seconds)
bench_run "$PY" -c "$KCORE" "$FILET"
printf "  %-16s %s (core %s)\n" "networkx k_core" "$(bench_field seconds)" "$(bench_field core_vertices)"
awk -v r="$RED_SECONDS" -v k="$(bench_field seconds)" 'BEGIN {
  printf "reduction speed ratio (networkx k_core time / omrex RED time): %.2f\n", (r > 0 ? k / r : 0)
}'
fi

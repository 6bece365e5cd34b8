#!/usr/bin/env bash
# Times generalized blockmodeling (structural equivalence: null and complete blocks; with
# BLOCKS=dominant also row- and column-dominant blocks) against
# R's blockmodeling::optRandomParC (its local search is written in C) on the same random
# matrices in one run:
#   1-mode: VERTICES x VERTICES, k = 3, REPETITIONS random starts;
#   2-mode: ROWS x COLS, 3 row and 3 column clusters, REPETITIONS random starts.
# Each side reads the matrix first, untimed. Prints both times, both least criteria and the
# ratio R time / ours; our criterion should be no worse than R's.
#
# usage: bench/blockmodel_bench.sh [BUILD_DIR] [VERTICES] [REPETITIONS] [ROWS] [COLS] [one|two|both] [se|dominant] [SPARSITY]
#   SPARSITY divides the densities of the planted groups (0.1 and 0.8); with dominant blocks
#   a sparse matrix has the moves keep the largest row and column sums, a dense one scans.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-100}
REPS=${3:-1000}
ROWS=${4:-100}
COLS=${5:-60}
PARTS=${6:-both}
BLOCKS=${7:-se}
SPARSITY=${8:-1}
case "$BLOCKS" in
  se) R_BLOCKS='nul,com'; OUR_BLOCKS= ;;
  dominant) R_BLOCKS='nul,com,rdo,cdo'; OUR_BLOCKS=dominant ;;
  *) echo "BLOCKS must be se or dominant" >&2; exit 2 ;;
esac
PROGRAM="$BUILD/bench/blockmodel_net"
if [ ! -x "$PROGRAM" ]; then
  echo "$PROGRAM not found; build it first:" >&2
  echo "  cmake -S . -B $BUILD -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMREX_BUILD_BENCH=ON" >&2
  echo "  cmake --build $BUILD --target blockmodel_net" >&2
  exit 2
fi
if ! Rscript -e 'library(blockmodeling)' >/dev/null 2>&1; then
  echo "R's blockmodeling is missing (scripts/setup installs r-cran-blockmodeling)" >&2
  exit 2
fi
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
bench_load before

# Matrices with a planted structure of three groups plus noise, so the optimum is not trivial.
"$PY" - "$DIR" "$N" "$ROWS" "$COLS" "$SPARSITY" <<'PYEOF'
import random, sys
d, n, rows, cols = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
sparsity = float(sys.argv[5])
rng = random.Random(20261213)
def write(path, r, c, loops):
    gr = [rng.randrange(3) for _ in range(r)]
    gc = [rng.randrange(3) for _ in range(c)] if loops else gr
    dens = [[rng.choice([0.1, 0.8]) / sparsity for _ in range(3)] for _ in range(3)]
    with open(path, "w") as f:
        for i in range(r):
            row = ["1" if (loops or i != j) and rng.random() < dens[gr[i]][gc[j]] else "0" for j in range(c)]
            f.write(" ".join(row) + "\n")
write(d + "/one.txt", n, n, False)
write(d + "/two.txt", rows, cols, True)
PYEOF

R_RUN='
suppressMessages(library(blockmodeling))
args <- commandArgs(TRUE)
M <- as.matrix(read.table(args[1]))
dimnames(M) <- NULL
k <- as.integer(strsplit(args[2], ",")[[1]])
reps <- as.integer(args[3])
blocks <- strsplit(args[4], ",")[[1]]
set.seed(20261213)
t <- system.time(res <- suppressWarnings(optRandomParC(M=M, k=k, rep=reps, approaches="bin",
                 blocks=blocks, printRep=FALSE)))[["elapsed"]]
cat("seconds:", t, "\n")
cat("error:", err(res), "\n")
'

run_pair() {
  local name=$1 file=$2 kr=$3 kc=$4 mode=$5 rk=$6
  echo "$name"
  bench_run "$PROGRAM" "$file" "$kr" "$kc" "$REPS" $mode $OUR_BLOCKS
  local os oe
  os=$(bench_field seconds)
  oe=$(bench_field error)
  echo "  ours: $os s, criterion $oe"
  bench_run Rscript -e "$R_RUN" "$file" "$rk" "$REPS" "$R_BLOCKS"
  local rs re
  rs=$(bench_field seconds)
  re=$(bench_field error)
  echo "  R optRandomParC: $rs s, criterion $re"
  # R's row- and column-dominant errors follow a rule of their own (its totals even go
  # negative), so with them only the times compare.
  awk -v o="$os" -v r="$rs" -v oe="$oe" -v re="$re" -v blocks="$BLOCKS" 'BEGIN {
    verdict = blocks == "dominant" ? "not compared (dominant errors differ)" : (oe + 0 <= re + 0 ? "no worse" : "WORSE")
    printf "  ratio R / ours: %.1fx; criterion %s\n", r / (o > 0 ? o : 0.001), verdict
  }'
}

if [ "$PARTS" != two ]; then
  run_pair "1-mode: $N vertices, k = 3, $REPS repetitions, blocks $R_BLOCKS" "$DIR/one.txt" 3 3 "" 3
fi
if [ "$PARTS" != one ]; then
  run_pair "2-mode: $ROWS x $COLS, 3 x 3 clusters, $REPS repetitions, blocks $R_BLOCKS" "$DIR/two.txt" 3 3 twomode "3,3"
fi
bench_load after

# Shared by the benchmark scripts (sourced, not run): the benchmark network, timing of a
# command with its peak memory, and medians.

PY=/usr/bin/python3   # Debian's python3-igraph belongs to the system python

# Fails with a message unless the program and python3-igraph are there.
bench_require() {
  local program=$1 build=$2 target=$3
  if [ ! -x "$program" ]; then
    echo "$program not found; build it first:" >&2
    echo "  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMREX_BUILD_TESTS=OFF" >&2
    echo "  cmake --build $build --target $target" >&2
    exit 2
  fi
  if ! "$PY" -c 'import igraph, numpy' 2>/dev/null; then
    echo "python3-igraph or python3-numpy is missing (scripts/setup installs them)" >&2
    exit 2
  fi
}

# The benchmark network of N labelled vertices and M valued arcs between random vertices
# (loops and multiple arcs included), generated once (deterministically) into DIR; prints its
# path. The file is named by what it holds, apart from the simple graphs other benches make.
bench_network() {
  local dir=$1 n=$2 m=$3
  local file="$dir/valued_arcs_with_loops_${n}_${m}.net"
  mkdir -p "$dir"
  if [ ! -s "$file" ]; then
    echo "generating $file ..." >&2
    "$PY" - "$file" "$n" "$m" <<'EOF'
import os, random, sys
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
os.replace(path + ".part", path)
EOF
  fi
  echo "$file"
}

# Runs a command under /usr/bin/time; sets RUN_SECONDS (wall), RUN_KB (peak resident set)
# and RUN_OUTPUT (its standard output). Its standard error goes to ours. The peers get as
# many threads as ours where they can use more than one: OpenMP (igraph's parallel parts)
# and the BLAS behind numpy and scipy, as many as the script's affinity mask holds (a
# command pinned to fewer processors sets its own counts inside). Not exported to the
# script, where nproc would read OMP_NUM_THREADS.
bench_run() {
  local log out
  log=$(mktemp)
  out=$(mktemp)
  if ! /usr/bin/time -v env "OMP_NUM_THREADS=$BENCH_CPUS" "OPENBLAS_NUM_THREADS=$BENCH_CPUS" \
      "MKL_NUM_THREADS=$BENCH_CPUS" "$@" >"$out" 2>"$log"; then
    cat "$log" >&2
    echo "failed: $*" >&2
    exit 1
  fi
  RUN_SECONDS=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, a, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + a[i]; print s}' "$log")
  RUN_KB=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
  RUN_OUTPUT=$(cat "$out")
  rm -f "$log" "$out"
}

# The value of "key: value" in RUN_OUTPUT.
bench_field() {
  printf '%s\n' "$RUN_OUTPUT" | awk -F': ' -v k="$1" '$1 == k {print $2; exit}'
}

# "median  [min .. max]" of the numbers given.
bench_stats() {
  printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {
    med = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%8.3f  [%.3f .. %.3f]", med, a[1], a[NR]
  }'
}

bench_median() {
  printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {
    print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
  }'
}

# (max - min) / median of the numbers given, in percent.
bench_spread() {
  printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {
    med = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.0f%%", (med > 0 ? 100 * (a[NR] - a[1]) / med : 0)
  }'
}

# The processors this script may run on: its affinity mask (taskset -c LIST bench/x.sh pins
# the script and so both sides, which inherit the mask), not the machine's count. Read from
# the mask itself, since nproc would give OMP_NUM_THREADS when that is set.
bench_cpus() {
  "$PY" -c 'import os; print(len(os.sched_getaffinity(0)))'
}
BENCH_CPUS=$(bench_cpus)
BENCH_CPU_LIST=$(awk -F':[ \t]*' '$1 == "Cpus_allowed_list" {print $2}' /proc/self/status)

echo "threads: omrex up to $BENCH_CPUS (every processor of the affinity mask, $BENCH_CPU_LIST), the peers up to $BENCH_CPUS where they can use more than one (OpenMP, BLAS: OMP_NUM_THREADS, OPENBLAS_NUM_THREADS), else 1"

# The machine's load average (1, 5 and 15 minutes) with the processors of the affinity
# mask: other work running meanwhile slows both sides and widens the spread.
bench_load() {
  awk -v when="$1" -v cpus="$BENCH_CPUS" -v all="$(nproc --all)" '{printf "load average %s: %s %s %s (%d of the %d processors in the affinity mask)\n", when, $1, $2, $3, cpus, all}' /proc/loadavg
}

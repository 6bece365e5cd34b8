#!/usr/bin/env bash
# Times network construction commands on the benchmark network of bench/net_read.sh against
# their nearest equivalents in python3-igraph, each command in a process of its own (which
# reads the network first, untimed) so that its peak resident set size is its own:
#
#   TRAN in place          build/release/bench/construction_bench FILE tran
#                          igraph: g.reverse_edges()
#   TRAN on a new network  construction_bench FILE tran-copy
#                          igraph: h = g.copy(); h.reverse_edges()
#   NCOPY                  construction_bench FILE ncopy (no vertices added: the deep copy)
#                          igraph: h = g.copy()
#   SIMPLS                 construction_bench FILE simpls (merges multiple lines by sum in
#                          place and keeps loops)
#                          igraph: g.simplify(multiple=True, loops=False, combine_edges="sum")
#   INTERSECT              construction_bench FILE intersect (the network with a copy of it
#                          made untimed, values added)
#                          igraph: g.intersection(h, byname=False), h = g.copy() untimed
#                          (vertices matched by number, as INTERSECT does)
#
# igraph reverses all the edges of a graph by exchanging its arrays, in constant time; TRAN
# turns every arc of the network round, so its ratio in place says little. The pairs run RUNS
# times alternately: ours then igraph's in odd runs, igraph's then ours in even runs. Prints
# the median, least and most time of each command, the median peak resident set size of each
# process and the ratios, and checks that both sides' results have as many lines.
#
# Then SORTLINE and INTERSECT on a star of a million leaves (construction_bench --star),
# whose centre holds three million lines: the ring sort is linear in them.
#
# usage: bench/construction_bench.sh [BUILD_DIR] [VERTICES] [ARCS] [RUNS] [OPERATIONS]
# OPERATIONS, a list such as "tran-copy ncopy", times those alone (and skips the star);
# all of them by default.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/bench_common.sh

BUILD=${1:-build/release}
N=${2:-1000000}
M=${3:-10000000}
RUNS=${4:-3}
PROGRAM="$BUILD/bench/construction_bench"
bench_require "$PROGRAM" "$BUILD" construction_bench

FILE=$(bench_network "$BUILD/bench-data" "$N" "$M")
ls -l "$FILE" | awk '{printf "file: %s (%.1f MB)\n", $9, $5 / 1e6}'
cat "$FILE" >/dev/null

IGRAPH_CONSTRUCTION='
import sys, time
import igraph
g = igraph.Graph.Read(sys.argv[1])
operation = sys.argv[2]
print("vertices:", g.vcount())
print("lines:", g.ecount())
if operation == "intersect":
    h = g.copy()
t0 = time.perf_counter()
if operation == "tran":
    g.reverse_edges()
    result = g
elif operation == "tran-copy":
    result = g.copy()
    result.reverse_edges()
elif operation == "ncopy":
    result = g.copy()
elif operation == "simpls":
    g.simplify(multiple=True, loops=False, combine_edges="sum")
    result = g
elif operation == "intersect":
    result = g.intersection(h, byname=False)
t1 = time.perf_counter()
print("result lines:", result.ecount())
print("seconds: %.6f" % (t1 - t0))
'

ALL_OPERATIONS=(tran tran-copy ncopy simpls intersect)
read -r -a OPERATIONS <<<"${5:-${ALL_OPERATIONS[*]}}"
declare -A NAMES=([tran]="TRAN in place" [tran-copy]="TRAN on a new network" [ncopy]="NCOPY"
                  [simpls]="SIMPLS" [intersect]="INTERSECT with a copy")
declare -A ours_s ours_kb ig_s ig_kb ours_lines ig_lines
declare -A built
for op in "${ALL_OPERATIONS[@]}"; do built[$op]=0; done
for op in "${OPERATIONS[@]}"; do
  if [ -z "${built[$op]+set}" ]; then echo "unknown operation: $op" >&2; exit 2; fi
  built[$op]=1
done
# SIMPLS is timed when this program has it (the driver says "not built", code 3, otherwise).
TINY=$(mktemp --suffix=.net)
printf '*Vertices 2\n*Arcs\n1 2 1\n1 2 1\n' >"$TINY"
status=0
"$PROGRAM" "$TINY" simpls >/dev/null 2>&1 || status=$?
rm -f "$TINY"
if [ "$status" = 3 ] && ((built[simpls])); then built[simpls]=0; SIMPLS_MISSING=1; fi

run_ours() {
  local op=$1
  if ((!built[$op])); then return; fi
  bench_run "$PROGRAM" "$FILE" "$op"
  ours_s[$op]+=" $(bench_field seconds)" ours_kb[$op]+=" $RUN_KB"
  ours_lines[$op]=$(bench_field "result lines")
}
run_igraph() {
  local op=$1
  if ((!built[$op])); then return; fi
  bench_run "$PY" -c "$IGRAPH_CONSTRUCTION" "$FILE" "$op"
  ig_s[$op]+=" $(bench_field seconds)" ig_kb[$op]+=" $RUN_KB"
  ig_lines[$op]=$(bench_field "result lines")
}
for ((r = 1; r <= RUNS; r++)); do
  for op in "${OPERATIONS[@]}"; do
    if ((r % 2)); then run_ours "$op"; run_igraph "$op"; else run_igraph "$op"; run_ours "$op"; fi
  done
  line="run $r:"
  for op in "${OPERATIONS[@]}"; do
    ((built[$op])) && line+=" $op omrex $(echo ${ours_s[$op]} | awk '{print $NF}') s, igraph $(echo ${ig_s[$op]} | awk '{print $NF}') s;"
  done
  echo "$line"
done

for op in "${OPERATIONS[@]}"; do
  if ((!built[$op])); then
    [ "$op" = simpls ] && [ -n "${SIMPLS_MISSING:-}" ] &&
      echo "${NAMES[$op]}: not built in this program (the SIMPLS slot: build it and run again)"
    continue
  fi
  if [ "${ours_lines[$op]}" != "${ig_lines[$op]}" ]; then
    echo "the programs disagree on the lines of ${NAMES[$op]}: omrex ${ours_lines[$op]}, igraph ${ig_lines[$op]}" >&2
    exit 1
  fi
done

echo "seconds, median [least .. most] of $RUNS alternated runs; peak memory of the process (median):"
for op in "${OPERATIONS[@]}"; do
  ((built[$op])) || continue
  printf '  %-24s omrex  %s  %8.1f MB\n' "${NAMES[$op]}" "$(bench_stats ${ours_s[$op]})" \
    "$(awk -v k="$(bench_median ${ours_kb[$op]})" 'BEGIN {print k / 1024}')"
  printf '  %-24s igraph %s  %8.1f MB\n' "" "$(bench_stats ${ig_s[$op]})" \
    "$(awk -v k="$(bench_median ${ig_kb[$op]})" 'BEGIN {print k / 1024}')"
done
echo "result lines (both): $(for op in "${OPERATIONS[@]}"; do ((built[$op])) && printf '%s %s  ' "$op" "${ours_lines[$op]}"; done)"
echo "ratios: speed = igraph time / omrex time (target 2 or more), memory = omrex peak / igraph peak (target 1 or less)"
for op in "${OPERATIONS[@]}"; do
  ((built[$op])) || continue
  awk -v name="${NAMES[$op]}" -v os="$(bench_median ${ours_s[$op]})" -v is="$(bench_median ${ig_s[$op]})" \
      -v ok="$(bench_median ${ours_kb[$op]})" -v ik="$(bench_median ${ig_kb[$op]})" 'BEGIN {
    printf "  %-24s speed %8.2f   memory %5.2f\n", name, (os > 0 ? is / os : 0), (ik > 0 ? ok / ik : 0)
  }'
done

if [ -n "${5:-}" ]; then exit 0; fi
bench_run "$PROGRAM" --star 1000000
echo "star of 1000000 leaves, $(bench_field "star lines") lines:" \
     "SORTLINE $(bench_field "star sortline seconds") s," \
     "INTERSECT with a copy $(bench_field "star intersect seconds") s ($(bench_field "star intersect lines") lines)," \
     "peak memory $(awk -v k="$RUN_KB" 'BEGIN {printf "%.1f", k / 1024}') MB"

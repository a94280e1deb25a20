#!/usr/bin/env bash
# Measures the batch conversion of bench/README.md on an optimized build in
# BUILD (default build): 1 000 000 GPS week/second lines to CSV by
# `tolmerand --batch --gps --csv`, by the floor program (the same lines read,
# the same bytes written, nothing converted) and by the astropy peer
# (bench/batch_astropy.py), in turn on one machine; the same epochs in the
# columns of two logs (a whitespace table, a CSV log with a header) read with
# --columns, and the CSV log kept (--keep), beside them in the same loop, and
# the astropy peer reading the CSV log's columns; the ratios of the medians;
# and the peak memory of tolmerand with 10 000 000 lines (/usr/bin/time -v),
# plain and kept.
#
#   cmake -S . -B build -G Ninja && cmake --build build && bench/measure_batch.sh
#
# Each run writes its output to a file and is checked byte for byte against
# tolmerand's. Figures: the medians of the wall times and of the processor
# times (user + system; steadier on a shared machine). RUNS (default 5) sets
# the runs of tolmerand and the floor, PY_RUNS (default 3) those of the
# astropy peer; LINES (default 1000000) and BIG_LINES (default 10000000) the
# input sizes. Needs GNU time (package time) and python3-astropy for the peer
# (skipped without it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-5}
py_runs=${PY_RUNS:-3}
lines=${LINES:-1000000}
big_lines=${BIG_LINES:-10000000}
[ -x /usr/bin/time ] || { echo "GNU time is needed: apt-get install time" >&2; exit 1; }
for f in "$build/tolmerand" "$build/bench/tolmerand_batch_input" "$build/bench/tolmerand_batch_floor"; do
  [ -x "$f" ] || { echo "missing $f: build with Google Benchmark installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/tolmerand_batch_input" "$lines" > "$work/in.txt"
"$build/tolmerand" --batch --gps --csv "$work/in.txt" > "$work/expected.csv"
echo "input: $lines lines, $(stat -c %s "$work/in.txt") bytes; CSV output: $(stat -c %s "$work/expected.csv") bytes"
# The same epochs in the columns of receiver logs.
to_table() {  # week/second lines on stdin: a whitespace table with a % header
  awk 'BEGIN { print "% week  tow  latitude  longitude  height  Q  ns" }
       { printf "%s  %s   45.958830170  -78.071385306   201.9870   1   9\n", $1, $2 }'
}
to_csv() {  # a CSV log with a header, a quoted field among its columns
  awk 'BEGIN { print "station,week,tow,lat,lon,note" }
       { printf "ALGO,%s,%s,45.958830170,-78.071385306,\"clear, dry\"\n", $1, $2 }'
}
to_table < "$work/in.txt" > "$work/table.txt"
to_csv < "$work/in.txt" > "$work/log.csv"
table=(--batch --gps --csv --columns 1,2 "$work/table.txt")
csv=(--batch --gps --csv --delimiter , --header --columns week,tow "$work/log.csv")

# Checks that a command writes exactly the expected CSV.
check() {
  if ! cmp -s "$work/out.csv" "$work/expected.csv"; then
    echo "$1: output differs from tolmerand's" >&2
    diff <(head -3 "$work/out.csv") <(head -3 "$work/expected.csv") >&2 || true
    return 1
  fi
}

# One run, output to $work/out.csv; appends "wall cpu" seconds to file $1.
timed() {
  local into=$1
  shift
  /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$@" < "$work/in.txt" > "$work/out.csv"
  awk '{ print $1, $2 + $3 }' "$work/time.txt" >> "$into"
}

# Median of column $1 of file $2.
median() {
  awk -v c="$1" '{ print $c }' "$2" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

py=""
if /usr/bin/python3 -c 'import astropy.time' 2>/dev/null; then
  py=/usr/bin/python3
else
  echo "python3-astropy not installed (apt-get install python3-astropy): no astropy figures"
fi

: > "$work/t_floor"; : > "$work/t_tol"; : > "$work/t_py"
: > "$work/t_table"; : > "$work/t_csv"; : > "$work/t_keep"; : > "$work/t_pylog"
for ((i = 0; i < runs; ++i)); do
  timed "$work/t_floor" "$build/bench/tolmerand_batch_floor" "$work/expected.csv"; check floor
  timed "$work/t_tol" "$build/tolmerand" --batch --gps --csv; check tolmerand
  timed "$work/t_table" "$build/tolmerand" "${table[@]}"; check "--columns 1,2"
  timed "$work/t_csv" "$build/tolmerand" "${csv[@]}"; check "--columns week,tow"
  timed "$work/t_keep" "$build/tolmerand" "${csv[@]}" --keep
  [ "$(wc -l < "$work/out.csv")" -eq "$((lines + 1))" ] || { echo "--keep: lines missing" >&2; exit 1; }
  if [ -n "$py" ] && ((i < py_runs)); then
    timed "$work/t_py" "$py" bench/batch_astropy.py; check astropy
    timed "$work/t_pylog" "$py" bench/batch_astropy.py --log "$work/log.csv"; check "astropy --log"
  fi
done
echo "medians (wall s / processor s) of $runs runs; astropy: $py_runs runs"
fw=$(median 1 "$work/t_floor"); fc=$(median 2 "$work/t_floor")
tw=$(median 1 "$work/t_tol"); tc=$(median 2 "$work/t_tol")
echo "  floor      $fw / $fc"
echo "  tolmerand  $tw / $tc"
echo "  tolmerand / floor: wall $(ratio "$tw" "$fw"), processor $(ratio "$tc" "$fc") (goal <= 3)"
if [ -n "$py" ] && [ -s "$work/t_py" ]; then
  pw=$(median 1 "$work/t_py"); pc=$(median 2 "$work/t_py")
  echo "  astropy    $pw / $pc"
  echo "  astropy / tolmerand: wall $(ratio "$pw" "$tw"), processor $(ratio "$pc" "$tc") (goal >= 20)"
fi
echo "tables, the same epochs (processor s, and per line against the plain batch; goal <= 1.5):"
for t in table:"--columns 1,2 (whitespace table)" csv:"--columns week,tow (CSV log)" \
         keep:"--columns week,tow --keep (CSV log)"; do
  c=$(median 2 "$work/t_${t%%:*}")
  echo "  ${t#*:}  $c, ratio $(ratio "$c" "$tc")"
done
if [ -n "$py" ] && [ -s "$work/t_pylog" ]; then
  pc=$(median 2 "$work/t_pylog"); cc=$(median 2 "$work/t_csv")
  echo "  astropy --log  $pc; astropy / tolmerand --columns week,tow: processor $(ratio "$pc" "$cc") (goal >= 20)"
fi

"$build/bench/tolmerand_batch_input" "$big_lines" > "$work/big.txt"
rm -f "$work/in.txt" "$work/expected.csv" "$work/out.csv"
for n in "$lines" "$big_lines"; do
  head -n "$n" "$work/big.txt" > "$work/part.txt"
  /usr/bin/time -v "$build/tolmerand" --batch --gps --csv "$work/part.txt" 2> "$work/time.txt" > /dev/null
  echo "peak memory, $n lines: $(awk -F': ' '/Maximum resident/ { print $2 }' "$work/time.txt") KiB"
  to_csv < "$work/part.txt" > "$work/log.csv"
  /usr/bin/time -v "$build/tolmerand" "${csv[@]}" --keep 2> "$work/time.txt" > /dev/null
  echo "peak memory, $n lines of the CSV log kept: $(awk -F': ' '/Maximum resident/ { print $2 }' "$work/time.txt") KiB"
done

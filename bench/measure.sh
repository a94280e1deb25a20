#!/usr/bin/env bash
# Measures what bench/README.md records, on an optimized build in BUILD
# (default build): the conversions against RTKLIB, the report, the scripted
# session against its floor, and the start-up of a one-shot run against a
# minimal static C++ program.
#
#   cmake -S . -B build -G Ninja && cmake --build build && bench/measure.sh
#
# Needs Google Benchmark (libbenchmark-dev) for the build, hyperfine for the
# start-up and the piped session, and uses librtklib-dev when installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
bench=$build/bench/tolmerand_bench
for f in "$bench" "$build/tolmerand" "$build/bench/tolmerand_floor" "$build/bench/minimal_static"; do
  [ -x "$f" ] || { echo "missing $f: build with Google Benchmark installed" >&2; exit 1; }
done
pin=()
command -v taskset >/dev/null && pin=(taskset -c 1)

echo "== conversions and report (median of 5, one core)"
"${pin[@]}" "$bench" --benchmark_filter='^(Tolmerand|RTKLIB|Report)/' \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true 2>/dev/null |
  grep -E '_median' | sed 's/_median//' | sort

echo "== scripted session of 100 000 epochs through pipes"
"$bench" --benchmark_filter='^Session100k/ratio' 2>/dev/null | grep '^Session'

echo "== start-up, one-shot run and minimal static program in turn (one core)"
"${pin[@]}" "$bench" --benchmark_filter='^Startup/ratio' 2>/dev/null | grep '^Startup'

script=$(mktemp)
trap 'rm -f "$script"' EXIT
"$build/bench/tolmerand_script" 100000 > "$script"
if command -v hyperfine >/dev/null; then
  echo "== the same session, piped into cat (hyperfine)"
  hyperfine -w 2 -r 10 \
    "$build/bench/tolmerand_floor < $script | cat > /dev/null" \
    "$build/tolmerand < $script | cat > /dev/null"
  echo "== start-up: one-shot run against a minimal static C++ program (hyperfine, one core)"
  json=$(mktemp)
  trap 'rm -f "$script" "$json"' EXIT
  "${pin[@]}" hyperfine -N -w 200 -r 3000 --export-json "$json" \
    "$build/bench/minimal_static" "$build/tolmerand 1 2018 6 15"
  # Outliers from a busy machine pull the mean; the medians compare better.
  if command -v python3 >/dev/null; then
    python3 - "$json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
m = [x["median"] * 1e3 for x in r]
for x, v in zip(r, m):
    print(f"  median {v:.3f} ms  {x['command']}")
print(f"  ratio of the medians: {m[1] / m[0]:.2f}")
PY
  fi
else
  echo "hyperfine not installed (apt-get install hyperfine): no start-up figures"
fi

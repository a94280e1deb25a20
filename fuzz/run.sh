#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for a bounded time.
#
#   fuzz/run.sh                    20 s per harness (the CI run: 110 s on two cores),
#                                  every fuzz/<harness>_fuzzer.cpp
#   fuzz/run.sh 3600               one hour per harness
#   fuzz/run.sh 600 console        ten minutes of one harness
#   FUZZ_JOBS=2 fuzz/run.sh 3600   two fuzzing processes per harness
#   FUZZ_PARALLEL=2 fuzz/run.sh    two harnesses at a time
#
# Harnesses: console (bytes on standard input of the interactive dialogue),
# cmdline (arguments, split at NUL bytes), textin (operator>> of GPSws, mjd,
# ymdhms), values (epoch arithmetic), modern (the modern command line),
# batch (--batch: options and input lines), leapseconds (a leap-seconds.list
# file), scripts (the durations of --add and --step, the templates of
# --format), epochtext (epochs written as text and in file names, truncated
# week fields), columns (the columns of table lines, against a model),
# batchtable (--batch on tables: every row against a model of its line).
# Seeds come from fuzz/corpus/<harness>/ and are never changed; new inputs
# collect in fuzz/corpus-work/<harness>/ (not in git), and so do the
# findings (crash-*, timeout-*, leak-*). Replay one finding with
#   build-fuzz/fuzz/<harness>_fuzzer fuzz/corpus-work/<harness>/crash-...
# Build directory: FUZZ_BUILD (default build-fuzz). Exits non-zero on a finding.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then  # every fuzz/<harness>_fuzzer.cpp
  for src in fuzz/*_fuzzer.cpp; do
    src=${src#fuzz/}
    harnesses+=("${src%_fuzzer.cpp}")
  done
fi
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-1}
parallel=${FUZZ_PARALLEL:-1}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLMERAND_FUZZ=ON -DTOLMERAND_TESTS=OFF >/dev/null || exit 1
targets=()
for h in "${harnesses[@]}"; do targets+=("${h}_fuzzer"); done
cmake --build "$build" --target "${targets[@]}" || exit 1

fuzz_one() {  # harness: fuzzes it; libFuzzer's output goes to its last-run.log
  local h=$1 work="fuzz/corpus-work/$1" max_len=256 extra=() status=0
  # The inputs that are files: long enough for lines of any length.
  case "$h" in console | batch | leapseconds) max_len=4096 ;; esac
  [ "$jobs" -gt 1 ] && extra=(-jobs="$jobs" -workers="$jobs")
  "$build/fuzz/${h}_fuzzer" -max_total_time="$seconds" -timeout=10 -max_len="$max_len" \
    -dict=fuzz/tolmerand.dict -artifact_prefix="$work/" -print_final_stats=1 \
    "${extra[@]}" "$work" "fuzz/corpus/$h" 2>"$work/last-run.log" || status=$?
  echo "$status" >"$work/last-run.status"
}

# FUZZ_PARALLEL harnesses at a time (default 1).
running=0
for h in "${harnesses[@]}"; do
  mkdir -p "fuzz/corpus-work/$h"
  rm -f "fuzz/corpus-work/$h/last-run.status"
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "== fuzzing $h for ${seconds}s"
  fuzz_one "$h" &
  running=$((running + 1))
done
wait

failed=()
for h in "${harnesses[@]}"; do
  work="fuzz/corpus-work/$h"
  echo "== $h"
  if [ "$(cat "$work/last-run.status" 2>/dev/null)" != 0 ]; then
    tail -n 60 "$work/last-run.log"
    failed+=("$h")
  else
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::new_units_added)' \
      "$work/last-run.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (inputs in fuzz/corpus-work/<harness>/)"
  exit 1
fi
echo "fuzzing: no findings in ${harnesses[*]}"

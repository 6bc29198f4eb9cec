#!/usr/bin/env bash
# scripts/fuzz.sh [--smoke] [--parallel N] [SECONDS]: builds the fuzz targets (./build-asan, clang, see
# scripts/configure-sanitized.sh), writes their starting corpus from the demo game and runs every target
# for SECONDS (default 600), N at a time (default: all at once), at the lowest priority. Each target also replays the inputs kept in
# fuzz/regressions/<target>/ (earlier findings). New corpus entries stay in build-asan/fuzz-corpus/<target>,
# findings go to build-asan/fuzz-findings/. Prints executions, executions per second and findings per
# target and exits 1 when any target found something. --smoke: no build (the test command has built
# everything), a throw-away corpus, SECONDS default 5.
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0
parallel=0
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=1; shift ;;
    --parallel) parallel=$2; shift 2 ;;
    *) break ;;
  esac
done
seconds=${1:-$([ $smoke = 1 ] && echo 5 || echo 600)}

targets=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  case $name in fuzz_support | fuzz_seeds) ;; *) targets+=("${name#fuzz_}") ;; esac
done

if [ $smoke = 0 ]; then
  scripts/install-deps.sh
  scripts/configure-sanitized.sh
  cmake --build build-asan --target domurin8-fuzz-seeds "${targets[@]/#/fuzz_}"
fi
source scripts/sanitizers/env.sh

out=build-asan/fuzz-run
corpus=build-asan/fuzz-corpus
[ $smoke = 1 ] && corpus=$out/corpus
rm -rf "$out" build-asan/fuzz-findings
mkdir -p "$out/seeds" build-asan/fuzz-findings
build-asan/fuzz/domurin8-fuzz-seeds "$out/seeds"

running=0
for t in "${targets[@]}"; do
  mkdir -p "$corpus/$t" "$out/seeds/$t"
  dirs=("$corpus/$t" "$out/seeds/$t")
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  if [ "$parallel" -gt 0 ] && [ $running -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (
    status=0
    nice -n 19 "build-asan/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=3072 \
      -print_final_stats=1 -artifact_prefix="build-asan/fuzz-findings/$t-" "${dirs[@]}" >"$out/$t.log" 2>&1 ||
      status=$?
    echo $status >"$out/$t.status"
  ) &
  running=$((running + 1))
done
wait

failed=0
failures=0
printf '%-16s %12s %9s  %s\n' target executions execs/s findings
for t in "${targets[@]}"; do
  status=$(cat "$out/$t.status")
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$out/$t.log" | grep -oE '[0-9]+$' || echo 0)
  rate=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$out/$t.log" | grep -oE '[0-9]+$' || echo 0)
  # Slow units are noted by libFuzzer but are no failure; crashes, leaks, timeouts and exhausted memory are.
  found=$(find build-asan/fuzz-findings -name "$t-*" ! -name "$t-slow-unit-*" | wc -l)
  printf '%-16s %12s %9s  %s\n' "$t" "$runs" "$rate" "$found"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    failures=$((failures + 1))
    echo "fuzz_$t failed (exit $status); its log:" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/$t.log" | head -20 >&2 || true
  fi
done
echo "fuzz: $((${#targets[@]} - failures)) passed, $failures failed"
exit $failed

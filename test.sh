#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full suite, the core suites again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the suites with threads under
# ThreadSanitizer, and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh

JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
# Many tests wait in real time (the computer's pause, clocks, engine searches on a time budget):
# with twice as many tests as cores running, the cores stay busy meanwhile.
TEST_JOBS=$((JOBS * 2))

# Runs the commands (one string each, as written here) with at most $1 at a time; fails when any
# of them failed, once all have ended.
run_pool() {
  local slots=$1 running=0 failed=0 job
  shift
  for job in "$@"; do
    if [ "$running" -ge "$slots" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    eval "$job" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return "$failed"
}

echo "== formatting"
./scripts/check-format.sh

echo "== build (Release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$JOBS"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$TEST_JOBS" --timeout 600

# One clang build serves both: the core suites and the fuzz targets share the sanitized core
# libraries. Only what is run is built; precompiled standard headers (the Release build above has
# checked every source's own includes).
echo "== core tests under AddressSanitizer + UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHESS_SANITIZE=ON -DCHESS_CORE_ONLY=ON -DCHESS_FUZZ=ON -DCHESS_PCH=ON >/dev/null
cmake --build build-asan -j "$JOBS" --target test_suites fuzz_targets
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$TEST_JOBS" -L core --timeout 900

echo "== fuzzing (${FUZZ_SECONDS} s of a core per target)"
# fuzz_run FUZZER SECONDS
fuzz_run() {
  local fuzzer=$1 seconds=$2 name corpus
  name=$(basename "$fuzzer")
  corpus="build-asan/corpus/$name"
  mkdir -p "$corpus"
  local seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  echo "-- $name"
  "$fuzzer" -max_total_time="$seconds" -timeout=20 -print_final_stats=0 "$corpus" "${seeds[@]}" \
    >"build-asan/$name.log" 2>&1 || { tail -n 60 "build-asan/$name.log"; echo "fuzz target $name failed"; return 1; }
}
fuzzers=()
shopt -s nullglob
for fuzzer in build-asan/bin/fuzz_*; do
  if [ -x "$fuzzer" ]; then fuzzers+=("$fuzzer"); fi
done
# All at once: with more targets than cores they share the cores for as much longer, so that each
# still has its seconds of a core.
shared=$((${#fuzzers[@]} < JOBS ? ${#fuzzers[@]} : JOBS))
fuzz_seconds=$(((FUZZ_SECONDS * ${#fuzzers[@]} + shared - 1) / (shared > 0 ? shared : 1)))
fuzz_jobs=()
for fuzzer in "${fuzzers[@]}"; do fuzz_jobs+=("fuzz_run $(printf '%q' "$fuzzer") $fuzz_seconds"); done
run_pool "${#fuzzers[@]}" "${fuzz_jobs[@]}"

echo "== suites with threads under ThreadSanitizer"
# The engines' workers, the clock watch, the HTTP workers, the main-thread queue and both engine
# bridges (the native engine is loaded, built with the sanitizer, by the bridge and screen
# suites); the native engine's own suite is left out to keep the run short. The long suites run
# in shards (gtest's own sharding: every test runs once), all of them beside each other.
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHESS_TSAN=ON \
  -DCHESS_PCH=ON >/dev/null
cmake --build build-tsan -j "$JOBS" --target opponent_tests table_tests menus_tests platform_tests
export TSAN_OPTIONS="suppressions=$PWD/tests/ThreadSanitizer.supp second_deadlock_stack=1"
# tsan_run SUITE SHARD SHARDS [gtest arguments]
tsan_run() {
  local suite=$1 shard=$2 shards=$3 log
  shift 3
  log="build-tsan/$suite-$shard.log"
  echo "-- $suite ($((shard + 1)) of $shards)"
  GTEST_SHARD_INDEX=$shard GTEST_TOTAL_SHARDS=$shards "build-tsan/bin/$suite" --gtest_brief=1 "$@" \
    >"$log" 2>&1 || { tail -n 80 "$log"; echo "$suite failed under ThreadSanitizer"; return 1; }
}
tsan_jobs=()
for shard in 0 1 2 3; do tsan_jobs+=("tsan_run table_tests $shard 4"); done
for shard in 0 1; do tsan_jobs+=("tsan_run menus_tests $shard 2"); done
tsan_jobs+=("tsan_run opponent_tests 0 1")
# Of the platform suite the parts with threads: HTTP workers, the main-thread queue, the timers.
tsan_jobs+=("tsan_run platform_tests 0 1 '--gtest_filter=HttpTest.*:ServicesTest.*:Threads.*:Routines.*'")
run_pool "$TEST_JOBS" "${tsan_jobs[@]}"
unset TSAN_OPTIONS
echo "All tests passed."

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full suite, the core suites again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the suites with threads under
# ThreadSanitizer, and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh

JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-20}

echo "== formatting"
./scripts/check-format.sh

echo "== build (Release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$JOBS"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 600

echo "== core tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHESS_SANITIZE=ON -DCHESS_CORE_ONLY=ON >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" -L core --timeout 900

echo "== suites with threads under ThreadSanitizer"
# The engines' workers, the clock watch, the HTTP workers, the main-thread queue and both engine
# bridges (the native engine is loaded, built with the sanitizer, by the bridge and screen
# suites); the native engine's own suite is left out to keep the run short. Each suite runs whole
# in one process.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHESS_TSAN=ON >/dev/null
cmake --build build-tsan -j "$JOBS" --target opponent_tests table_tests menus_tests platform_tests
export TSAN_OPTIONS="suppressions=$PWD/tests/ThreadSanitizer.supp second_deadlock_stack=1"
tsan_run() {
  local suite=$1
  shift
  echo "-- $suite"
  "build-tsan/bin/$suite" --gtest_brief=1 "$@" >"build-tsan/$suite.log" 2>&1 ||
    { tail -n 80 "build-tsan/$suite.log"; echo "$suite failed under ThreadSanitizer"; return 1; }
}
# The table suite takes longest: it runs beside the others.
tsan_failed=0
tsan_run table_tests &
table_job=$!
tsan_run opponent_tests || tsan_failed=1
tsan_run menus_tests || tsan_failed=1
# Of the platform suite the parts with threads: HTTP workers, the main-thread queue, the timers.
tsan_run platform_tests --gtest_filter='HttpTest.*:ServicesTest.*:Threads.*:Routines.*' ||
  tsan_failed=1
wait "$table_job" || tsan_failed=1
unset TSAN_OPTIONS
[ "$tsan_failed" -eq 0 ] || exit 1

echo "== fuzzing (${FUZZ_SECONDS} s per target)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHESS_SANITIZE=ON -DCHESS_CORE_ONLY=ON -DCHESS_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$JOBS"
shopt -s nullglob
for fuzzer in build-fuzz/bin/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  echo "-- $name"
  "$fuzzer" -max_total_time="$FUZZ_SECONDS" -timeout=20 -print_final_stats=0 "$corpus" "${seeds[@]}" \
    >"build-fuzz/$name.log" 2>&1 || { tail -n 60 "build-fuzz/$name.log"; echo "fuzz target $name failed"; exit 1; }
done
echo "All tests passed."

#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
passed=0
failed=0
# run_suite DIR C-COMPILER C++-COMPILER CMAKE-OPTIONS...
run_suite() {
  local dir=$1 cc=$2 cxx=$3; shift 3
  # A folder configured before with another compiler starts afresh: CMake would otherwise drop
  # the options given here while it changes compilers.
  if [[ -f $dir/CMakeCache.txt ]] &&
    ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?$cxx\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -G Ninja -DWB_WERROR=ON -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    "$@" >/dev/null
  local started=$SECONDS
  cmake --build "$dir" -j "$jobs"
  echo "built $dir in $((SECONDS - started)) s"
  local results="$dir/ctest-results.xml" status=0 counts
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 \
    --output-junit "$(realpath "$results")" || status=$?
  counts=$(python3 scripts/junit_counts.py "$results")
  passed=$((passed + ${counts% *}))
  failed=$((failed + ${counts#* }))
  if ((status != 0)); then
    echo "$passed passed, $((failed > 0 ? failed : 1)) failed"
    exit "$status"
  fi
}

echo "== normal build"
# The normal build is the optimised one the run command builds (with clang), with debug
# information for failures; the sanitizer build keeps g++, so that both compilers see every file
# with warnings as errors. DWARF 4, as valgrind 3.19 (callgrind) cannot read clang 14's DWARF 5.
run_suite build/test clang clang++ -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=-g -gdwarf-4" \
  -DWB_BENCH=ON
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build/sanitize gcc g++ -DCMAKE_BUILD_TYPE=Debug -DWB_SANITIZE=ON
echo "== fuzz targets (short runs)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_TESTS=OFF -DWB_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$jobs"
./scripts/fuzz.sh build/fuzz 20
echo "$passed passed, $failed failed"

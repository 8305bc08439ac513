#!/usr/bin/env bash
# Builds the workbench and every test program a second time with clang, ASan
# and UBSan into build-sanitize/, and runs all the tests there with leak
# checking on. Any sanitizer report fails its test and the script. Line
# tables are enough for the reports' stacks and keep the build short.
# usage: tools/sanitize.sh [ctest arguments ...]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-sanitize

cmake -S . -B "$build" -DBENCHHOST_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" >/dev/null
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"

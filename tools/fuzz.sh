#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, ASan, UBSan) and runs each
# for the given number of seconds (default 60), starting from its seeds in
# fuzz/corpus/<target> (with fuzz/dictionaries/<target>.dict when there is one). Inputs found on the way go to build-fuzz/corpus/, a
# crashing input to build-fuzz/artifacts/; the first crash fails the script.
# usage: tools/fuzz.sh [seconds] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
build=build-fuzz
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"

cmake -S . -B "$build" -DBENCHHOST_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_targets -j"$jobs"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in fuzz/targets/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds")
    [ -f "fuzz/dictionaries/$target.dict" ] && options+=(-dict="fuzz/dictionaries/$target.dict")
    echo "fuzz: $target for ${seconds}s"
    "$build/fuzz/$target" "${options[@]}" \
        -artifact_prefix="$build/artifacts/$target-" "$corpus" "fuzz/corpus/$target" 2>"$build/$target.log" || {
        tail -n 60 "$build/$target.log"
        echo "fuzz: $target failed; the input is in $build/artifacts/" >&2
        exit 1
    }
    grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs)' "$build/$target.log" | tail -n 1 || true
done
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a crash"

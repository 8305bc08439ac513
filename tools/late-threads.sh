#!/usr/bin/env bash
# Runs the whole test suite of build/ once more with every new thread of the
# test programs starting late (tests/late_threads, preloaded): a test that
# decides by the clock that a thread has got somewhere fails here, where a
# busy machine makes it fail only now and then.
# usage: tools/late-threads.sh [ctest arguments ...]
# LATE_THREAD_START_MS (fixed) or LATE_THREAD_START_MAX_MS (random up to it)
# set the delay in ms; without either, each thread starts up to 400 ms late.
set -euo pipefail
cd "$(dirname "$0")/.."

library="$PWD/build/tests/late_threads/liblate_thread_start.so"
[ -f "$library" ] || { echo "late-threads: $library is missing: run tools/build.sh first" >&2; exit 1; }
if [ -z "${LATE_THREAD_START_MS:-}" ] && [ -z "${LATE_THREAD_START_MAX_MS:-}" ]; then
    export LATE_THREAD_START_MAX_MS=400
fi
echo "late-threads: LATE_THREAD_START_MS=${LATE_THREAD_START_MS:-} LATE_THREAD_START_MAX_MS=${LATE_THREAD_START_MAX_MS:-}"
LD_PRELOAD="$library" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"

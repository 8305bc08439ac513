#!/usr/bin/env bash
# Runs the whole test suite of build/ once more on one processor core that
# four busy loops share with it: a test whose result depends on the machine's
# speed fails here every time, not now and then on a loaded machine.
# usage: tools/slow-machine.sh [ctest arguments ...]
set -euo pipefail
cd "$(dirname "$0")/.."

core=0
loops=()
stop_loops() {
    if [ ${#loops[@]} -gt 0 ]; then
        kill "${loops[@]}" 2>/dev/null || true
    fi
}
trap stop_loops EXIT

for _ in 1 2 3 4; do
    taskset -c "$core" sh -c 'while :; do :; done' &
    loops+=("$!")
done
taskset -c "$core" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"

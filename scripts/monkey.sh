#!/usr/bin/env bash
# The monkey test at length: random but valid mouse and key events on every page of the
# program against the simulator, under AddressSanitizer and UndefinedBehaviorSanitizer on the
# offscreen platform. The test suite runs it briefly; this runs it for as long as asked.
#   scripts/monkey.sh [--events N] [--runs R] [--seed S]
# --events: events per page (default 3000); --runs: runs one after the other, each with a seed
# of its own (default 1); --seed: the seed of the first run, as a failed run printed it, to
# replay that run. Environment: BUILD_DIR (default build-asan/), JOBS (build jobs).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
events=3000
runs=1
seed=
while [[ $# -gt 0 ]]; do
    case $1 in
    --events) events=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "usage: scripts/monkey.sh [--events N] [--runs R] [--seed S]" >&2; exit 1 ;;
    esac
done

"$root/scripts/setup-deps.sh"
build=${BUILD_DIR:-$root/build-asan}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DVUZ460_SANITIZE=address >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target monkey_tests
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
export VUZ460_MONKEY_EVENTS=$events
for ((run = 0; run < runs; ++run)); do
    if [[ -n $seed ]]; then
        export VUZ460_MONKEY_SEED=$((seed + run))
    fi
    "$build/bin/monkey_tests"
done

#!/usr/bin/env bash
# Installs what is missing, configures and builds everything, and runs every test through
# CTest. Arguments go to ctest (e.g. -R cli, -L pages).
#   --asan   the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   --tsan   the whole suite under ThreadSanitizer
# Each lane builds only the tests and the programs, in a folder of its own (build-asan/,
# build-tsan/), and leaves the Debian package to the plain run; any sanitizer report fails the
# test that made it. Environment: BUILD_DIR (default build/ or the lane's folder), JOBS (build
# jobs, default: the number of cores), TEST_JOBS (tests at once, default 4), SETUP_DRY_RUN=1
# (say which packages would be installed, and stop).
# The test tools are installed first; the Debian package's checks add theirs when the tests
# chosen include them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
lane=plain
case ${1:-} in
--asan) lane=asan; shift ;;
--tsan) lane=tsan; shift ;;
esac
jobs=${JOBS:-$(nproc)}

"$root/scripts/setup-deps.sh" test
if [[ -n ${SETUP_DRY_RUN:-} ]]; then
    if [[ $lane == plain ]]; then
        echo "test.sh: when the tests chosen include the package checks:"
        "$root/scripts/setup-deps.sh" package
    fi
    exit 0
fi
# Qt warns on every start without a runtime folder; the tests' own one keeps that out of the
# output.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vuz460-runtime.XXXXXX")
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
case $lane in
plain)
    build=${BUILD_DIR:-$root/build}
    cmake -S "$root" -B "$build" -DVUZ460_TESTS=ON >/dev/null
    cmake --build "$build" -j "$jobs"
    chosen=$(cd "$build" && ctest -N -L package "$@")
    if grep -q '^Total Tests: [1-9]' <<<"$chosen"; then
        "$root/scripts/setup-deps.sh" package
    fi
    ;;
asan | tsan)
    build=${BUILD_DIR:-$root/build-$lane}
    sanitizer=$([[ $lane == asan ]] && echo address || echo thread)
    # -O1 with line tables: quicker to build than the plain lane, and enough for the reports.
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUZ460_TESTS=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DVUZ460_SANITIZE="$sanitizer" >/dev/null
    # The tests and the programs that the manual-page and completion checks run; the Debian
    # package is the plain lane's.
    cmake --build "$build" -j "$jobs" --target vuz_tests vuz460 vuz460ctl vuz460-sim
    set -- -LE package "$@"
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # Qt's libraries are not instrumented: what ThreadSanitizer sees inside them is not ours.
    export TSAN_OPTIONS="suppressions=$root/scripts/tsan-suppressions.txt:second_deadlock_stack=1"
    echo "test.sh: $lane lane in $build"
    ;;
esac
cd "$build"
# Several at once, but not so many that the loopback peers of the tests starve.
ctest --output-on-failure --no-tests=error -j "${TEST_JOBS:-4}" "$@"

#!/usr/bin/env bash
# Installs what is missing, configures and builds everything, and runs every test through
# CTest. Arguments go to ctest (e.g. -R cli). Environment: BUILD_DIR (default build/),
# JOBS (build jobs, default: the number of cores), TEST_JOBS (tests at once, default 4).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
# Several at once, but not so many that the loopback peers of the tests starve.
ctest --output-on-failure -j "${TEST_JOBS:-4}" "$@"

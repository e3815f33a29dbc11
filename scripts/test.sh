#!/usr/bin/env bash
# Installs what is missing, configures and builds everything, and runs every test through
# CTest. Arguments go to ctest (e.g. -R cli). Environment: BUILD_DIR (default build/),
# JOBS (default: the number of cores).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"

#!/usr/bin/env bash
# A from-scratch build of everything on two cores, without a compiler cache, in a folder of its
# own: the wall time and the CPU time (user + system) of the build. Goal: at most 300 s wall.
# On a shared machine the wall time depends on what else runs on those two cores; the CPU time
# does much less, and is printed beside it.
#   bench/build_time.sh [SOURCE]  SOURCE: the tree to build (default: this one)
#   BUILD_CORES  the two processors to use (taskset list, default: the last two)
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
goal_s=300
last=$(($(nproc) - 1))
cores=${BUILD_CORES:-$((last - 1)),$last}
build=$(mktemp -d /tmp/vuz460-build-bench-XXXXXX)
trap 'rm -rf "$build"' EXIT

# No launcher, whatever the environment says.
export CCACHE_DISABLE=1
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= \
    >/dev/null
TIMEFORMAT='%R %U %S'
times=$({ time taskset -c "$cores" cmake --build "$build" -j 2 >"$build/build.log" 2>&1; } 2>&1) || {
    tail -20 "$build/build.log"
    echo "the build failed"
    exit 2
}
read -r wall user sys <<<"$times"
echo "from-scratch build on cores $cores (2 jobs), no compiler cache, $(nproc) cores in the machine"
printf '  wall   %7.1f s\n  user   %7.1f s\n  system %7.1f s\n  CPU    %7.1f s (user + system)\n' \
    "$wall" "$user" "$sys" "$(echo "$user + $sys" | bc)"
if (($(echo "$wall <= $goal_s" | bc))); then
    echo "goal: at most $goal_s s wall on 2 cores: goal met"
else
    echo "goal: at most $goal_s s wall on 2 cores: goal missed"
    exit 1
fi

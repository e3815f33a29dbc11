#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz/) and runs them.
#   scripts/fuzz.sh [--time SECONDS] [--jobs N] [TARGET...]
# TARGET is settings, readback, sim_frames, ctl_args or setup_document (default: all), each
# run for SECONDS (default 600) in N processes (default 1). New inputs go to
# build-fuzz/corpus/TARGET, seeded from fuzz/corpus/TARGET, which stays as it is; a failing
# input is left in build-fuzz/artifacts/ and fails the run.
#   scripts/fuzz.sh --smoke   each target briefly (FUZZ_SMOKE_SECONDS, default 20), as CI does
# It installs clang and its runtime first (scripts/setup-deps.sh fuzz; SETUP_DRY_RUN=1 only says
# which); where that cannot be done and there is no clang with libFuzzer, the lane is skipped
# with a message.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=600
jobs=1
targets=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --time) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --smoke) seconds=${FUZZ_SMOKE_SECONDS:-20}; shift ;;
    *) targets+=("$1"); shift ;;
    esac
done
[[ ${#targets[@]} -gt 0 ]] || targets=(settings readback sim_frames ctl_args setup_document)

# Installing may be refused (no root, no sudo); the probe below then decides.
"$root/scripts/setup-deps.sh" fuzz || true
[[ -z ${SETUP_DRY_RUN:-} ]] || exit 0

cxx=${FUZZ_CXX:-clang++}
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
if ! command -v "$cxx" >/dev/null ||
    ! "$cxx" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    echo "fuzz.sh: no $cxx with libFuzzer here; fuzzing skipped"
    exit 0
fi

CXX=$cxx cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUZ460_FUZZ=ON \
    -DVUZ460_GUI=OFF -DVUZ460_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_targets
mkdir -p "$build/artifacts"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    log=$build/$target.log
    mkdir -p "$corpus"
    rm -f "$build"/fuzz-*.log
    echo "fuzz.sh: $target for $seconds s"
    status=0
    # Parallel jobs log to fuzz-N.log in the folder they run in.
    parallel=()
    [[ $jobs -le 1 ]] || parallel=(-jobs="$jobs" -workers="$jobs")
    (cd "$build" && exec "$build/bin/fuzz_$target" -max_total_time="$seconds" "${parallel[@]}" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$corpus" "$root/fuzz/corpus/$target") >"$log" 2>&1 || status=$?
    grep -hE '^stat::number_of_executed_units' "$log" "$build"/fuzz-*.log 2>/dev/null || true
    if [[ $status -ne 0 ]] || ls "$build/artifacts/$target-"* >/dev/null 2>&1; then
        tail -n 40 "$log"
        echo "fuzz.sh: $target failed; its input is in $build/artifacts/"
        exit 1
    fi
done

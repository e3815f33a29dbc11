#!/usr/bin/env bash
# Each set-up script asks for what its command needs and no more, checked by a dry run: the
# packages named, never installed.
# usage: setup_deps_test.sh SOURCE_DIR
set -uo pipefail
scripts=$1/scripts

failed=0
# The packages a dry run says the script's tasks need.
needs() {
    SETUP_DRY_RUN=1 DISPLAY=${DISPLAY:-:0} bash "$@" 2>&1 |
        sed -n 's/^setup-deps: .* needs //p' | tr ' ' '\n' | sort -u
}
# Each case: the script and its arguments | packages it must ask for | packages it must not.
cases=(
    "run-sim.sh|cmake qt6-base-dev nlohmann-json3-dev libasio-dev fonts-noto-cjk|libgtest-dev zsh lintian appstream clang"
    "test.sh -R cli|libgtest-dev zsh qt6-base-dev lintian appstream systemd|clang"
    "test.sh --asan|libgtest-dev qt6-base-dev|lintian appstream clang"
    "test.sh --tsan|libgtest-dev|lintian clang"
    "fuzz.sh --smoke|clang cmake nlohmann-json3-dev libasio-dev|qt6-base-dev libgtest-dev lintian"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r command wanted unwanted <<<"$entry"
    read -ra words <<<"$command"
    chosen=$(needs "$scripts/${words[0]}" "${words[@]:1}")
    for package in $wanted; do
        grep -qxF "$package" <<<"$chosen" || { echo "$command: does not ask for $package"; failed=1; }
    done
    for package in $unwanted; do
        grep -qxF "$package" <<<"$chosen" && { echo "$command: asks for $package"; failed=1; }
    done
done
# libFuzzer's runtime is the one of the clang release that the distribution's clang is.
grep -qE '^libclang-rt-[0-9]+-dev$' <<<"$(needs "$scripts/fuzz.sh")" ||
    { echo "fuzz.sh: no libclang-rt-N-dev"; failed=1; }
# A task nobody knows is refused, not taken for all of them.
if bash "$scripts/setup-deps.sh" --dry-run everything >/dev/null 2>&1; then
    echo "setup-deps.sh everything: accepted"
    failed=1
fi
exit $failed

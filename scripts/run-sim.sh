#!/usr/bin/env bash
# Builds the program and opens it on the simulator, so every page can be used without a
# processor. Options are passed to the simulator, e.g.: run-sim.sh --language zh --app-mode 1
# Environment: BUILD_DIR (default build/), JOBS (build jobs, default: the number of cores, as
# scripts/test.sh), SETUP_DRY_RUN=1 (say which packages would be installed, and stop).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run-sim: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): start it from a desktop session or over 'ssh -X'." >&2
    exit 1
fi

# Quiet and quick when everything is there already; the test tools are not needed here.
"$root/scripts/setup-deps.sh" run
[[ -z ${SETUP_DRY_RUN:-} ]] || exit 0

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target vuz460 vuz460-sim

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vuz460-sim.XXXXXX")
sim_pid=""
cleanup() {
    if [[ -n "$sim_pid" ]]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Qt warns on every start without a runtime folder (a session over ssh may lack one).
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# Port 0: the simulator takes a free loopback port and says which.
"$build/bin/vuz460-sim" --host 127.0.0.1 --port 0 "$@" >"$scratch/sim.out" 2>"$scratch/sim.err" &
sim_pid=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$scratch/sim.out")
    [[ -n "$port" ]] && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if [[ -z "$port" ]]; then
    echo "run-sim: the simulator did not start: $(cat "$scratch/sim.err")" >&2
    exit 1
fi

cat >"$scratch/Rudoriza.ini" <<INI
[CONNECT]
SerialTcp=0
IP=127.0.0.1
Port=$port
ConnectFlag=1
DeviceID=1
INI

echo "run-sim: simulator on 127.0.0.1:$port; settings in $scratch/Rudoriza.ini"
cd "$scratch"
"$build/bin/vuz460"

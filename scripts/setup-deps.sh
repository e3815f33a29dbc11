#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that a task needs, only those that are missing, through
# sudo when not run as root.
#   setup-deps.sh [--dry-run] TASK...
# TASK is one of
#   run       build the programs and run them (scripts/run-sim.sh)
#   test      run and the tests (scripts/test.sh), with Chromium and the browser tests' npm
#             module (tests/browser; the sanitizer lanes need nothing more: g++
#             brings their runtimes)
#   package   the Debian package's checks (the package tests of scripts/test.sh)
#   fuzz      the libFuzzer lane (scripts/fuzz.sh): clang and its runtime
#   artwork   redrawing the pictures and the icon (vuz460-draw-artwork)
# --dry-run, or SETUP_DRY_RUN=1 in the environment, says what the tasks need and what would be
# installed, and installs nothing.
set -euo pipefail

dry_run=${SETUP_DRY_RUN:-}
tasks=()
for word in "$@"; do
    case $word in
    --dry-run) dry_run=1 ;;
    run | test | package | fuzz | artwork) tasks+=("$word") ;;
    *)
        echo "setup-deps: unknown task $word (run, test, package, fuzz or artwork)" >&2
        exit 1
        ;;
    esac
done
[[ ${#tasks[@]} -gt 0 ]] || tasks=(test)

# The runtime of clang's sanitizers and libFuzzer is packaged per clang release (14 on
# Debian 12, 18 on Ubuntu 24.04).
clang_runtime() {
    local release
    release=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9]*\)$/\1/p' | head -n 1)
    echo "libclang-rt-${release:-14}-dev"
}

# The compiler, CMake, and the headers vuz460ctl compiles in (JSON output, the server's sockets,
# the HTTP side of serve through pkg-config).
base=(build-essential cmake nlohmann-json3-dev libasio-dev libcpp-httplib-dev pkg-config)
# The browser tests of serve --http: Node.js and Chromium (npm comes with some builds of
# nodejs; Debian's own is a package of its own).
browser=(nodejs chromium)
command -v npm >/dev/null || browser+=(npm)
# The desktop program (it loads fontconfig itself, ahead of Qt), with fonts that have the
# Chinese texts.
gui=(qt6-base-dev libgl-dev libfontconfig-dev fonts-noto-cjk fonts-dejavu)
packages=()
for task in "${tasks[@]}"; do
    case $task in
    run) packages+=("${base[@]}" "${gui[@]}") ;;
    # zsh runs the zsh completion's test, groff renders the manual pages in theirs.
    test) packages+=("${base[@]}" "${gui[@]}" libgtest-dev zsh groff-base "${browser[@]}") ;;
    # systemd brings systemd-analyze, which checks the user service.
    package) packages+=(dpkg-dev fakeroot file desktop-file-utils appstream lintian systemd) ;;
    fuzz) packages+=("${base[@]}" clang "$(clang_runtime)") ;;
    artwork) packages+=("${base[@]}" "${gui[@]}" qt6-svg-dev) ;;
    esac
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done

# The browser tests' one module, at the version the lock file names; its install scripts (a
# browser download) are not run: the tests use Debian's Chromium.
browser_modules() {
    [[ " ${tasks[*]} " == *" test "* ]] || return 0
    local dir
    dir=$(cd "$(dirname "$0")/../tests/browser" && pwd)
    if [[ ! -d $dir/node_modules/puppeteer-core || $dir/package-lock.json -nt $dir/node_modules ]]; then
        echo "setup-deps: installing the browser tests' modules (npm ci)"
        (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null && touch node_modules)
    fi
}

if [[ -n $dry_run ]]; then
    echo "setup-deps: ${tasks[*]} needs ${packages[*]}"
    echo "setup-deps: would install ${missing[*]:-nothing}"
    exit 0
fi
if [[ ${#missing[@]} -eq 0 ]]; then
    browser_modules
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "setup-deps: missing ${missing[*]}; as root run: apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
apt_get() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y "$@"
}

# apt's own lines show the progress of what can take minutes on a fresh machine.
echo "setup-deps: installing ${missing[*]}"
apt_get update
apt_get install --no-install-recommends "${missing[@]}"
browser_modules

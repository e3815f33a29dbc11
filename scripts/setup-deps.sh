#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that building and testing need, and only those that
# are missing; through sudo when not run as root. Quiet unless it has something to install.
set -euo pipefail

packages=(build-essential cmake libgtest-dev qt6-base-dev libgl-dev fonts-noto-cjk fonts-dejavu)
# vuz460ctl: JSON output and the sockets of its server.
packages+=(nlohmann-json3-dev libasio-dev)
# The Debian package and its checks; the scalable icon of the artwork program.
packages+=(dpkg-dev fakeroot file desktop-file-utils appstream lintian qt6-svg-dev)
# The fuzz lane: clang with libFuzzer.
packages+=(clang libclang-rt-14-dev)
# serve --http, and its page driven in a real browser.
packages+=(libcpp-httplib-dev pkg-config nodejs chromium)
# npm comes with some builds of nodejs; Debian's own is a package of its own.
command -v npm >/dev/null || packages+=(npm)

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
    local dir
    dir=$(cd "$(dirname "$0")/../tests/browser" && pwd)
    if [[ ! -d $dir/node_modules/puppeteer-core || $dir/package-lock.json -nt $dir/node_modules ]]; then
        echo "setup-deps: installing the browser tests' modules (npm ci)"
        (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null && touch node_modules)
    fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
    browser_modules
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
apt_get() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y "$@"
}

apt_get update >/dev/null
echo "setup-deps: installing ${missing[*]}"
apt_get install --no-install-recommends "${missing[@]}" >/dev/null
browser_modules

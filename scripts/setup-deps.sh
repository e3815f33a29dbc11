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

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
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

#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that building and testing need, and only those that
# are missing; through sudo when not run as root. Quiet unless it has something to install.
set -euo pipefail

packages=(build-essential cmake libgtest-dev qt6-base-dev libgl-dev fonts-noto-cjk fonts-dejavu)
# Qt's serial port module has a different package name on some releases.
serial_packages=(qt6-serialport-dev libqt6serialport6-dev)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
serial_missing=1
for package in "${serial_packages[@]}"; do
    if installed "$package"; then
        serial_missing=0
    fi
done

if [[ ${#missing[@]} -eq 0 && $serial_missing -eq 0 ]]; then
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
if [[ $serial_missing -eq 1 ]]; then
    for package in "${serial_packages[@]}"; do
        if apt-cache show "$package" >/dev/null 2>&1; then
            missing+=("$package")
            break
        fi
    done
fi
echo "setup-deps: installing ${missing[*]}"
apt_get install --no-install-recommends "${missing[@]}" >/dev/null

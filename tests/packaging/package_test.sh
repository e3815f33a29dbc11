#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch folder and checks
# what a user gets: each program runs from there, the menu entry, the metainfo and the package
# itself pass their validators, and nothing but the programs is installed.
# usage: package_test.sh BUILD_DIR VERSION APP_ID PROGRAM...
set -euo pipefail
build=$1
version=$2
app_id=$3
shift 3
programs=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
deb=$(echo "$scratch"/out/*.deb)
echo "built $(basename "$deb")"
dpkg-deb --info "$deb" control | grep -E '^ ?(Depends|Maintainer|Description):' | sed 's/^/  /'
root=$scratch/root
dpkg-deb -x "$deb" "$root"

installed=$(ls "$root/usr/bin" | sort | xargs)
expected=$(printf '%s\n' "${programs[@]}" | sort | xargs)
[[ $installed == "$expected" ]] || fail "usr/bin holds \"$installed\", expected \"$expected\""

# No display and no Qt platform: --help and --version come before the application starts.
for program in "${programs[@]}"; do
    run=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program")
    shown=$("${run[@]}" --version) || fail "$program --version exits with $?"
    [[ $shown == "$program $version" ]] || fail "$program --version says \"$shown\""
    # Taken whole first: grep -q leaving early would end a longer help with SIGPIPE.
    help=$("${run[@]}" --help) || fail "$program --help exits with $?"
    grep -q "^usage: $program" <<<"$help" || fail "$program --help"
    [[ -s $root/usr/share/man/man1/$program.1.gz ]] || fail "no manual page for $program"
done
[[ -s $root/usr/share/bash-completion/completions/vuz460ctl ]] || fail "no bash completion"

if [[ " ${programs[*]} " == *" vuz460 "* ]]; then
    desktop-file-validate "$root/usr/share/applications/$app_id.desktop" ||
        fail "desktop-file-validate"
    appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
        fail "appstreamcli validate"
    for size in 16x16 32x32 48x48 256x256; do
        icon=$root/usr/share/icons/hicolor/$size/apps/$app_id.png
        [[ $(file -b "$icon") == "PNG image data, ${size/x/ x }, "* ]] || fail "icon $size"
    done
    [[ -s $root/usr/share/icons/hicolor/scalable/apps/$app_id.svg ]] || fail "scalable icon"
fi

# Warnings are shown; an error fails the package.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || fail "lintian"
grep -v 'running with root privileges' "$scratch/lintian.log" || true
exit $failed

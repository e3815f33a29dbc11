#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch folder and checks
# what a user gets: each program runs from there and a start that fails says so in one line,
# the tool finds the menu program's settings and --quiet drops the frames, the menu entry, the
# metainfo, the user service and the package itself pass their validators, the licences are
# named, the programs are hardened, a second package of the same commit is the same byte for
# byte, and nothing but the programs is installed.
# usage: package_test.sh BUILD_DIR VERSION APP_ID PROGRAM...
set -euo pipefail
build=$1
version=$2
app_id=$3
shift 3
programs=("$@")

scratch=$(mktemp -d)
sim=""
cleanup() {
    [[ -z $sim ]] || kill "$sim" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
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
[[ -s $root/usr/share/zsh/vendor-completions/_vuz460ctl ]] || fail "no zsh completion"

# A start that cannot go on says why in one line and the usage line, never Qt's abort.
for program in "${programs[@]}"; do
    status=0
    errors=$("$root/usr/bin/$program" --no-such-option 2>&1 >/dev/null) || status=$?
    [[ $status -eq 1 ]] || fail "$program --no-such-option exits with $status"
    [[ $(wc -l <<<"$errors") -eq 2 && $errors == "$program: unknown option --no-such-option"$'\n'"usage: $program "* ]] ||
        fail "$program --no-such-option says: $errors"
done
if [[ " ${programs[*]} " == *" vuz460 "* ]]; then
    status=0
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vuz460" 2>&1 >/dev/null) ||
        status=$?
    [[ $status -eq 1 && $(wc -l <<<"$errors") -eq 1 && $errors == "vuz460: no display "* ]] ||
        fail "vuz460 without a display: status $status, \"$errors\""
fi

# The tool reads the file the menu program keeps in its configuration folder. A serial port
# that is not there refuses at once, without a network.
mkdir -p "$scratch/config/vuz460" "$scratch/elsewhere"
printf '[CONNECT]\nSerialTcp=1\nComName=/nonexistent/vuz460-port\nDeviceID=1\n' \
    >"$scratch/config/vuz460/Rudoriza.ini"
status=0
errors=$(cd "$scratch/elsewhere" &&
    XDG_CONFIG_HOME=$scratch/config "$root/usr/bin/vuz460ctl" --verbose --quiet probe 2>&1) ||
    status=$?
[[ $status -eq 2 ]] || fail "vuz460ctl on the menu program's settings exits with $status"
grep -qxF "vuz460ctl: settings from $scratch/config/vuz460/Rudoriza.ini" <<<"$errors" ||
    fail "vuz460ctl --verbose: $errors"
grep -qF "serial port /nonexistent/vuz460-port" <<<"$errors" || fail "vuz460ctl: $errors"

# --quiet leaves the frames out of the trace, over the simulator's pseudo-terminal.
"$root/usr/bin/vuz460-sim" --pty >"$scratch/sim.out" 2>&1 &
sim=$!
for _ in $(seq 100); do
    [[ -s $scratch/sim.out ]] && break
    sleep 0.05
done
pty=$(head -n 1 "$scratch/sim.out")
for quiet in "" --quiet; do
    status=0
    trace=$("$root/usr/bin/vuz460ctl" --serial "$pty" --id 1 $quiet probe 2>&1 >/dev/null) ||
        status=$?
    frames=$(grep -c -- ' -> ' <<<"$trace" || true)
    [[ $status -eq 0 ]] || fail "vuz460ctl $quiet probe on $pty: status $status: $trace"
    if [[ -z $quiet && $frames -eq 0 ]] || [[ -n $quiet && $frames -ne 0 ]]; then
        fail "vuz460ctl $quiet probe traced $frames frames"
    fi
done
kill "$sim"
wait "$sim" 2>/dev/null || true
sim=""

# The licences: MIT for the programs, and those of the libraries compiled into vuz460ctl.
copyright=$root/usr/share/doc/vuz460/copyright
head -n 1 "$copyright" | grep -qF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not machine-readable"
for licence in MIT BSL-1.0; do
    grep -qx "License: $licence" "$copyright" || fail "copyright lacks License: $licence"
done
[[ -s $root/usr/share/doc/vuz460/README.Debian ]] || fail "no README.Debian"
grep -q 'dialout' "$root/usr/share/doc/vuz460/README.Debian" || fail "README.Debian: no dialout"

# The distribution's hardening: PIE, full RELRO with immediate binding, the stack protector and
# fortified calls; the compiler's notes stripped.
for program in "${programs[@]}"; do
    binary=$root/usr/bin/$program
    readelf -h "$binary" | grep -qE 'Type: +DYN' || fail "$program is no PIE"
    readelf -l -W "$binary" | grep -q GNU_RELRO || fail "$program has no RELRO"
    readelf -d -W "$binary" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || fail "$program binds lazily"
    symbols=$(readelf --dyn-syms -W "$binary")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
    grep -qE ' __[a-z]+_chk(@|$)' <<<"$symbols" || fail "$program calls no fortified function"
    ! readelf -S -W "$binary" | grep -qF '.comment' || fail "$program keeps .comment"
done

# The user service of serve, checked by systemd against the programs unpacked here.
unit=$root/usr/lib/systemd/user/vuz460ctl-serve.service
if [[ -s $unit ]]; then
    sed "s|/usr/bin/|$root/usr/bin/|" "$unit" >"$scratch/vuz460ctl-serve.service"
    mkdir -m 700 "$scratch/runtime"
    status=0
    verified=$(XDG_RUNTIME_DIR=$scratch/runtime systemd-analyze --user --man=no verify \
        "$scratch/vuz460ctl-serve.service" 2>&1) || status=$?
    [[ $status -eq 0 && -z $verified ]] || fail "systemd-analyze verify ($status): $verified"
else
    fail "no user service vuz460ctl-serve.service"
fi

# Reproducible: every time stamp is the last commit's, and a package made again after the
# build's files have changed time is the same byte for byte.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null)}
if [[ -n $epoch ]]; then
    stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
    dates=$(dpkg-deb -c "$deb" | awk '{ print $4 " " $5 }' | sort -u)
    [[ $dates == "$stamp" ]] || fail "time stamps in the package: $(xargs <<<"$dates"), expected $stamp"
fi
find "$build/bin" "$build/packaging" -maxdepth 1 -type f -exec touch {} +
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/again" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
if ! cmp -s "$deb" "$scratch"/again/*.deb; then
    # Say what differs, so that a rare difference can be traced to its member.
    dpkg-deb -R "$deb" "$scratch/first" && dpkg-deb -R "$scratch"/again/*.deb "$scratch/second"
    members=$(diff -rq "$scratch/first" "$scratch/second" 2>&1 | sed "s|$scratch/||g" | xargs)
    fail "a second package of the same build differs: ${members:-same members, the archive differs}"
fi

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
lintian --fail-on error --tag-display-limit 0 -I "$deb" >"$scratch/lintian.log" 2>&1 || fail "lintian"
grep -v 'running with root privileges' "$scratch/lintian.log" || true
# The hardening and stripping tags are informational; they must not appear all the same.
if grep -E ': (hardening-|binary-has-unneeded-section|spelling-error-in-binary)' "$scratch/lintian.log"; then
    fail "lintian: hardening, stripping or spelling"
fi
exit $failed

#!/usr/bin/env bash
# The arrows of docs/DEVELOPING.md: no folder includes a header of a folder above it, and the
# folders below the GUI include no Qt. Headers are included by name, so a name is looked up in
# the folder that owns it.
#   arrows_test.sh SOURCE_DIR
set -euo pipefail
root=$1
cd "$root"

# folder: the folders it must not include from.
rules=(
    "link:setup sim cli widgets canvas resources ui pages shell"
    "setup:sim cli widgets canvas resources ui pages shell"
    "sim:setup cli widgets canvas resources ui pages shell"
    "cli:sim widgets canvas resources ui pages shell"
    "widgets:canvas resources ui pages shell link setup sim cli"
    "canvas:resources ui pages shell setup sim cli"
    "resources:link setup widgets canvas ui pages shell sim cli"
    "ui:canvas pages shell setup sim cli"
    "pages:shell sim cli"
    "shell:sim cli"
)
without_qt="link setup sim cli"

failed=0
headers_of() {
    find "$@" -name '*.h' -printf '%f\n' 2>/dev/null | sort -u
}
for rule in "${rules[@]}"; do
    folder=${rule%%:*}
    forbidden=${rule#*:}
    # A name that the folder owns itself is its own header.
    own=$(headers_of "$folder")
    # shellcheck disable=SC2086
    for name in $(headers_of $forbidden); do
        grep -qx "$name" <<<"$own" && continue
        if hits=$(grep -rn --include='*.cpp' --include='*.h' "#include \"\([a-z_]*/\)\?$name\"" "$folder"); then
            echo "$folder includes $name from above it:"
            echo "$hits"
            failed=1
        fi
    done
done
for folder in $without_qt; do
    if hits=$(grep -rn --include='*.cpp' --include='*.h' -E '#include <Q' "$folder"); then
        echo "$folder includes Qt:"
        echo "$hits"
        failed=1
    fi
done
exit $failed

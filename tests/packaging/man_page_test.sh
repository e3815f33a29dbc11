#!/usr/bin/env bash
# Keeps a manual page in step with the program's --help: every option and command that --help
# lists has an entry in the page, and the page names none that --help has dropped. The page
# also renders without a warning in the C locale, as man does on a system without UTF-8.
# usage: man_page_test.sh PROGRAM PAGE
# A command is a --help line "  name ..." (two spaces, then a lower-case word); in the page it
# is the first word after a .TP in the COMMANDS section. An option is any "--word" in either.
set -euo pipefail
program=$1
page=$2

help=$("$program" --help)
# The page as plain words: no font changes, "\-" as "-".
text=$(sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$page")

options() { grep -o -- '--[a-z][a-z0-9-]*' | sort -u; }
help_options=$(options <<<"$help")
page_options=$(options <<<"$text")
help_commands=$(sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p' <<<"$help" | sort -u)
page_commands=$(awk '
    /^\.SH/ { commands = ($2 == "COMMANDS"); next }
    commands && entry && !/^\.TP/ { sub(/^\.[A-Z]+ /, ""); print $1 }
    { entry = /^\.TP/ }' <<<"$text" | sort -u)

status=0
report() {
    local what=$1 missing
    missing=$(comm -23 <(echo "$2") <(echo "$3"))
    if [[ -n $missing ]]; then
        echo "$page: $what:" $missing
        status=1
    fi
}
report "options that --help lists but the page lacks (add a .TP entry under OPTIONS)" \
    "$help_options" "$page_options"
report "options the page names but --help does not list" "$page_options" "$help_options"
report "commands that --help lists but the page lacks (add a .TP entry under COMMANDS)" \
    "$help_commands" "$page_commands"
report "commands the page lists but --help does not" "$page_commands" "$help_commands"
warnings=$(LC_ALL=C groff -man -Tascii -ww -z "$page" 2>&1)
if [[ -n $warnings ]]; then
    echo "$page: groff warns under the C locale:"
    echo "$warnings"
    status=1
fi
exit $status

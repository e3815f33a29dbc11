#!/usr/bin/env bash
# The bash completion of vuz460ctl, run against the tool itself.
# usage: completion_test.sh VUZ460CTL COMPLETION-SCRIPT
set -uo pipefail
ctl=$1
source "$2"

mapfile -t cases < <(grep -v '^#' "$(dirname "$0")/completion_cases.txt")
failed=0
for entry in "${cases[@]}"; do
    typed=${entry%%|*}
    expected=${entry#*|}
    read -ra COMP_WORDS <<<"$typed"
    # A trailing space starts a new, empty word.
    [[ $typed == *' ' || -z $typed ]] && COMP_WORDS+=("")
    COMP_WORDS=("$ctl" "${COMP_WORDS[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vuz460ctl
    if [[ "${COMPREPLY[*]}" != "$expected" ]]; then
        echo "vuz460ctl $typed<TAB>: offered \"${COMPREPLY[*]}\", expected \"$expected\""
        failed=1
    fi
done

# Every command of --help is offered on an empty line.
COMP_WORDS=("$ctl" "")
COMP_CWORD=1
_vuz460ctl
for command in status probe version read take reset-device set-layer-border backup diff restore; do
    [[ " ${COMPREPLY[*]} " == *" $command "* ]] || {
        echo "vuz460ctl <TAB>: $command not offered"
        failed=1
    }
done
exit $failed

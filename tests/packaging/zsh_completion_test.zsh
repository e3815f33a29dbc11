#!/usr/bin/env zsh
# The zsh completion of vuz460ctl, run against the tool itself with the cases of the bash
# completion. Outside a completion widget compadd and _files are plain functions that collect
# what would be offered, filtered by the word being completed as zsh's matching does.
# usage: zsh_completion_test.zsh VUZ460CTL COMPLETION-SCRIPT
emulate -L zsh
ctl=$1
completion=$2
typeset -a offered

compadd() {
    local anycase=
    if [[ $1 == -M ]]; then
        anycase=1
        shift 2
    fi
    [[ $1 == -- ]] && shift
    local prefix=${words[CURRENT]} candidate
    for candidate in "$@"; do
        if [[ -n $anycase ]]; then
            [[ ${candidate:l} == ${prefix:l}* ]] && offered+=($candidate)
        else
            [[ $candidate == ${prefix}* ]] && offered+=($candidate)
        fi
    done
}
_files() { offered+=(FILES) }

failed=0
for entry in ${(f)"$(grep -v '^#' ${0:A:h}/completion_cases.txt)"}; do
    typed=${entry%%|*}
    expected=${entry#*|}
    words=($ctl ${=typed})
    # A trailing space starts a new, empty word.
    [[ $typed == *' ' || -z $typed ]] && words+=('')
    CURRENT=${#words}
    offered=()
    source $completion
    if [[ "${offered[*]}" != "$expected" ]]; then
        print -r -- "vuz460ctl $typed<TAB>: offered \"${offered[*]}\", expected \"$expected\""
        failed=1
    fi
done

words=($ctl --config '')
CURRENT=3
offered=()
source $completion
[[ ${offered[*]} == FILES ]] || { print -r -- "--config <TAB>: offered \"${offered[*]}\""; failed=1 }
exit $failed

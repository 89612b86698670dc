# bash completion for Reelkeep's command-line tools: reelkeep-diff, reelkeep-history,
# reelkeep-watch, fcp-standin and launchctl. Installed once under each command's name, as bash-completion looks
# a completion up by the command it completes.

# Names of files (with an extension pattern) or of folders (-d), through bash-completion's _filedir
# when it is loaded; the caller's cur is the word being completed.
_reelkeep_files()
{
    if declare -F _filedir >/dev/null; then
        _filedir "$@"
    elif [[ $1 == -d ]]; then
        COMPREPLY=($(compgen -d -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

_reelkeep_diff()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--json --walk --explain --help --version' -- "$cur"))
    elif [[ ${COMP_WORDS[COMP_CWORD-1]} == --walk ]]; then
        COMPREPLY=($(compgen -W 'aligned designed' -- "$cur"))
    else
        _reelkeep_files '@(xml|fcp)'
    fi
}

_reelkeep_history()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    if [[ $previous == --filter ]]; then
        COMPREPLY=($(compgen -W 'filterInPoints filterOutPoints filterMarkers filterFilters filterSequences
            filterClips filterSubclips filterFreezeFrames filterBins filterMulticlips' -- "$cur"))
    elif [[ $previous == @(--search|--compare|--restore|--keep|--unkeep|--note) ]]; then
        COMPREPLY=()
    elif [[ $previous == --to ]]; then
        _reelkeep_files '@(xml|fcp)'
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--json --no-cache --filter --search --compare --prune --dry-run --restore --to
            --keep --unkeep --note --help --version' -- "$cur"))
    else
        # The watched projects by file name, then folders.
        local IFS=$'\n'
        local names=($(compgen -W "$(reelkeep-watch list 2>/dev/null | grep / | sed 's|.*/||')" -- "$cur"))
        unset IFS
        _reelkeep_files -d
        COMPREPLY=("${names[@]}" "${COMPREPLY[@]}")
    fi
}

_fcp_standin()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W 'install serve open close save edit list quit --help --version' -- "$cur"))
        return
    fi
    case ${COMP_WORDS[1]} in
    install) ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W '--version' -- "$cur")) ;;
    serve | open | close | save | edit) _reelkeep_files xml ;;
    esac
}

_reelkeep_watch()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W 'add remove list --help --version' -- "$cur"))
    elif [[ ${COMP_WORDS[1]} == add ]]; then
        _reelkeep_files fcp
    elif [[ ${COMP_WORDS[1]} == remove ]] && ((COMP_CWORD == 2)); then
        # The watched projects by file name.
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$(reelkeep-watch list 2>/dev/null | grep / | sed 's|.*/||')" -- "$cur"))
    fi
}

_reelkeep_launchctl()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W 'load unload remove list --help --version' -- "$cur"))
        return
    fi
    case ${COMP_WORDS[1]} in
    load | unload) _reelkeep_files plist ;;
    remove | list)
        ((COMP_CWORD == 2)) &&
            COMPREPLY=($(compgen -W "$(launchctl list 2>/dev/null | cut -f3 | tail -n +2)" -- "$cur"))
        ;;
    esac
}

complete -F _reelkeep_diff reelkeep-diff
complete -F _reelkeep_history reelkeep-history
complete -F _fcp_standin fcp-standin
complete -F _reelkeep_watch reelkeep-watch
complete -F _reelkeep_launchctl launchctl

# bash completion for korvoctl
_korvoctl()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands="compile encode dump undump decode export-macro devices info profile read write apply restore backups watch show set"
    local global="--device --json --verbose -v --quiet -q --version --help"
    local command="" word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case " $commands " in *" $word "*) command=$word; break ;; esac
    done

    case $prev in
        --device)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        -o|--output|--dump|--pof|--macro-dir)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --profile|--button|--dpi|--repeat|--names|--wait)
            return ;;
        dpi|level|brightness)
            [[ $command == set ]] && return ;;
        rate)
            [[ $command == set ]] && COMPREPLY=($(compgen -W "100 111 125 142 166 200 250 333 500 1000" -- "$cur"))
            return ;;
        led)
            [[ $command == set ]] && COMPREPLY=($(compgen -W "off on flashing breathing" -- "$cur"))
            return ;;
        color)
            [[ $command == set ]] && COMPREPLY=($(compgen -W "red white yellow green blue aqua fuchsia" -- "$cur"))
            return ;;
        response)
            [[ $command == set ]] && COMPREPLY=($(compgen -W "0.25 0.5 1 2 4 8 12 16 24 32" -- "$cur"))
            return ;;
        snapping)
            [[ $command == set ]] && COMPREPLY=($(compgen -W "on off" -- "$cur"))
            return ;;
        button)
            [[ $command == set ]] && COMPREPLY=($(compgen -W "1 2 3 4 5 6 7" -- "$cur"))
            return ;;
        macro)
            [[ $command == set ]] && COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
    esac

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$global" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    local options=""
    case $command in
        compile) options="--repeat" ;;
        encode|apply) options="--names -o" ;;
        dump) options="-o" ;;
        undump) options="-o" ;;
        decode) options="--pof --macro-dir" ;;
        export-macro) options="--profile --button -o" ;;
        profile) options="--dpi" ;;
        read) options="-o --dump --stats" ;;
        write) options="--stats --wait" ;;
        restore) options="--stats --wait" ;;
        show) options="--profile" ;;
        set) options="--profile --dry-run --stats --wait" ;;
    esac
    [[ $command == apply ]] && options+=" --stats --wait"
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $global" -- "$cur"))
    elif [[ $command == set && $COMP_CWORD -ge 2 && ${COMP_WORDS[COMP_CWORD-2]} == button ]]; then
        COMPREPLY=($(compgen -W "key rapid macro Disable" -- "$cur"))
    elif [[ $command == set ]]; then
        COMPREPLY=($(compgen -W "dpi level rate led color brightness response snapping button" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -o filenames -F _korvoctl korvoctl

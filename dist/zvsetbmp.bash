# bash completion for zvsetbmp, loaded by bash-completion: the options its
# --help lists, a drive letter and then a directory after --drive, a file
# after --dosbox-conf, in the "--option VALUE" and "--option=VALUE" forms
# and after an option cut short.

# The drive letters C: to Z: that no "L=DIR" on the line has taken yet.
_zvsetbmp_free_letters() {
  local letter word taken=""
  for word in "${words[@]:1:cword-1}"; do
    word=${word#--*=}
    [[ $word == [A-Za-z]=* ]] && taken+=${word:0:1}
  done
  for letter in {C..Z}; do
    [[ ${taken^^} == *"$letter"* ]] || printf '%s=\n' "$letter"
  done
}

_zvsetbmp() {
  local cur prev words cword split
  _init_completion -s || return

  local options option
  options=$(_parse_help "$1")
  # The option prev names: itself, or the one option it is the start of.
  option=$prev
  if [[ $prev == --* && " ${options//$'\n'/ } " != *" $prev "* ]]; then
    option=$(compgen -W "$options" -- "$prev")
    [[ $option == *$'\n'* ]] && option=""
  fi

  case $option in
    --drive)
      if [[ $cur == [A-Za-z]=* ]]; then
        local letter=${cur:0:2}
        cur=${cur:2}
        _filedir -d
        # bash replaces only what follows the last "=" where "=" breaks words.
        [[ $COMP_WORDBREAKS == *=* ]] || COMPREPLY=("${COMPREPLY[@]/#/$letter}")
      else
        mapfile -t COMPREPLY < <(compgen -W "$(_zvsetbmp_free_letters)" -- "${cur^^}")
        compopt -o nospace
      fi
      return
      ;;
    --dosbox-conf)
      _filedir
      return
      ;;
  esac
  $split && return

  mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
} && complete -F _zvsetbmp zvsetbmp

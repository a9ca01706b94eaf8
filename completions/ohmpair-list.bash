# bash completion for ohmpair-list

_ohmpair_list() {
  local cur prev
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}

  case $prev in
    -c | --class)
      COMPREPLY=($(compgen -W '1 2 3' -- "$cur"))
      return
      ;;
    -s | --series)
      COMPREPLY=($(compgen -W 'E3 E6 E12 E24 E48 E96 E192 E96+E24 E48+E24' -- "$cur"))
      return
      ;;
    -f | --format)
      COMPREPLY=($(compgen -W 'text csv json' -- "$cur"))
      return
      ;;
    -n | --resistors)
      COMPREPLY=($(compgen -W '1 2 3 4' -- "$cur"))
      return
      ;;
    --values)
      COMPREPLY=($(compgen -f -- "$cur"))
      compopt -o filenames 2>/dev/null
      return
      ;;
    --tolerance | --vref-tolerance)
      COMPREPLY=($(compgen -W '0.1 0.5 1 2 5 10 20' -- "$cur"))
      return
      ;;
    --rank)
      COMPREPLY=($(compgen -W 'nominal worst' -- "$cur"))
      return
      ;;
    -j | --jobs | -b | --best | --memory | --exclude | --range | --divider | --gain | --inverting-gain | --ratio | --vref | --vout | --total | --r1 | --r2 | --vin | --impedance)
      # A number or a range of the user's own.
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--class --series --parallel --unsorted --format --jobs --help
      --version --best --resistors --series-only --memory
      --values --each-once --exclude --range --rank --divider --gain --inverting-gain --ratio --vref
      --vref-tolerance --vout --total --r1 --r2 --tolerance --vin --impedance --all-scales -c -s -p -u -f -j -h -V -b -n' -- "$cur"))
  fi
}

complete -F _ohmpair_list ohmpair-list

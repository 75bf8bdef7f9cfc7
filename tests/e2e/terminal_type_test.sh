# A terminal type that cannot be used is refused at start with a message
# that says what to do and exit status 2, rather than run unseen; NO_COLOR
# gives the monochrome look.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
binary=$ZV_BINARY
# The setting of TERM, then the message that refuses it.
cases=(
  "export TERM=dumb"
  'zvsetbmp: cannot use the terminal type "dumb": it cannot place the cursor'
  "unset TERM"
  "zvsetbmp: the terminal type is not set: set TERM to the terminal's type, such as xterm-256color"
  "export TERM="
  "zvsetbmp: the terminal type is not set: set TERM to the terminal's type, such as xterm-256color"
  "export TERM=no-such-terminal"
  'zvsetbmp: cannot use the terminal type "no-such-terminal": terminfo has no entry for it; set TERM to a type it has (toe -a lists them), such as xterm-256color'
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  ZV_BINARY=$binary
  wrap_program "${cases[i]}"
  start_afresh "$c" --drive "C=$c"
  expect_exit 2
  # The message wraps at the terminal's width.
  message=$(screen_text | sed -n "/^zvsetbmp:/,/$E2E_PROMPT/p" | tr -d '\n')
  [[ "$message" == "${cases[i + 1]}$E2E_PROMPT" ]] || fail "with '${cases[i]}' it said '$message'"
done

# NO_COLOR with any value but the empty one: no colours, the background of
# the title box in reverse video.
for setting in "NO_COLOR=1:39;49" "NO_COLOR=:38;5;231;48;5;19" "NO_COLOR=0:39;49"; do
  ZV_BINARY=$binary
  wrap_program "export ${setting%%:*}"
  start_afresh "$c" --drive "C=$c"
  wait_for_text "hit any other key to proceed."
  expect_colours 2 15 "${setting#*:}" "the title with ${setting%%:*}"
  send_keys Escape
  expect_exit 0
done
reverse=$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | sed -n 2p)
[[ "$reverse" == *$'\e[7m'* ]] || fail "NO_COLOR shows the title box without reverse video: $reverse"
echo "terminal type: ok"

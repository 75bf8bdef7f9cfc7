# Under an interactive shell: Ctrl-Z stops the program with the terminal given
# back, and fg draws its screen again; so does fg after a stop the program
# did not see coming (SIGSTOP), with the shell's lines written over it.
source "$(dirname "$0")/lib.sh" "$1"

# state PID: the process's state letter (T when stopped).
state() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  echo "${stat%% *}"
}

# in_state PID LETTER: whether the process is in that state.
in_state() {
  [[ "$(state "$1")" == "$2"* ]]
}

wait_for_state() {
  poll_until in_state "$1" "$2" || fail "process state $(state "$1"), expected $2"
}

# redrawn: whether the help screen shows with its title on row 2 and no
# line of the shell's.
redrawn() {
  [[ "$(row 2)" == "           ║  Zarvonel Random-Pick File Generator, Version 1.2.   ║" ]] &&
    hidden "Stopped"
}

# hidden TEXT: whether TEXT shows nowhere on the screen.
hidden() {
  ! shows "$1"
}

c=$(drive C)
for E2E_TERM in tmux-256color xterm-256color; do
  end_the_run
  start_session "env PS1='shell\$ ' bash --norc --noprofile -i"
  wait_for_text 'shell$'
  send_keys "cd $(printf '%q' "$c") && $(printf '%q' "$ZV_BINARY") --drive C=." Enter
  wait_for_text "hit any other key to proceed."
  shell=$(e2e_tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}')
  pid=$(cat "/proc/$shell/task/$shell/children")
  pid=${pid%% *}

  send_keys C-z
  wait_for_state "$pid" T
  wait_for_text "Stopped"
  # The terminal is the shell's again: the program's screen has gone.
  shows "hit any other key" && fail "the screen stayed after Ctrl-Z"
  [[ "$(terminal_modes)" == 0100 ]] ||
    fail "alternate screen, hidden cursor or cursor keys' mode left on after Ctrl-Z"
  send_keys "fg" Enter
  wait_for_text "hit any other key to proceed."
  expect_row 2 "           ║  Zarvonel Random-Pick File Generator, Version 1.2.   ║"
  expect_row 21 ""
  [[ "$(terminal_modes)" == 1010 ]] ||
    fail "the program's modes not taken up again after fg: $(terminal_modes)"

  kill -STOP "$pid"
  wait_for_state "$pid" T
  wait_for_text "Stopped"
  send_keys "fg" Enter
  # The help screen still shows under the shell's lines until the redraw,
  # scrolled by them or with them written over it: the redraw is the help
  # screen whole, the title on row 2 and none of the shell's lines.
  poll_until redrawn || fail "no whole redraw after fg: row 2 is '$(row 2)'"
  wait_for_text "hit any other key to proceed."

  send_keys Escape
  wait_for_text 'shell$'
  send_keys "echo \$? >$(printf '%q' "$E2E_DIR/status")" Enter
  poll_until test -s "$E2E_DIR/status" || fail "the shell wrote no exit status"
  [[ "$(cat "$E2E_DIR/status")" == 0 ]] || fail "exit status $(cat "$E2E_DIR/status"), expected 0"
done
echo "job control: ok"

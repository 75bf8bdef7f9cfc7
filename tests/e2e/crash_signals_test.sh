# SIGQUIT, SIGABRT and a crash signal end the run as they would, but first give
# the terminal back: its modes as before, the program's screen gone (the
# alternate screen left), the cursor shown and the cursor keys in normal mode.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
wrap_program "ulimit -c 0"

for signal in QUIT ABRT SEGV; do
  start_afresh "$c" --drive "C=$c"
  wait_for_text "hit any other key to proceed."
  kill -"$signal" "$(program_pid)"
  status=$(wait_for_exit)
  ((status > 128 || status == 1)) || fail "SIG$signal: exit status $status"
  cmp -s "$E2E_DIR/modes.before" "$E2E_DIR/modes.after" || fail "SIG$signal: terminal modes not restored"
  shows "hit any other key" && fail "SIG$signal: the program's screen stayed"
  [[ "$(terminal_modes)" == 0100 ]] ||
    fail "SIG$signal: alternate screen, hidden cursor or cursor keys' mode left on"
done
echo "crash signals: ok"

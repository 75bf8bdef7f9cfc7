# Ctrl-C, SIGTERM and SIGHUP end the run at once with the terminal given back:
# its modes as before, the last screen standing, the prompt on a fresh row
# below its last row that shows anything (in a picker: below the list, not on
# the arrow's row).
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
for ending in C-c TERM HUP; do
  start_afresh "$c" --drive "C=$c"
  wait_for_text "hit any other key to proceed."
  case $ending in
    C-c) send_keys C-c && expected=130 ;;
    TERM) kill -TERM "$(program_pid)" && expected=143 ;;
    HUP) kill -HUP "$(program_pid)" && expected=129 ;;
  esac
  expect_exit "$expected"
  expect_row 20 "   ESC to exit this program; hit any other key to proceed."
  expect_row 21 "$E2E_PROMPT"
done
d=$(drive D)
for E2E_TERM in tmux-256color xterm-256color; do
  start_afresh "$c" --drive "C=$c" --drive "D=$d"
  wait_for_text "hit any other key to proceed."
  send_keys x
  wait_for_text "  [√] D:"
  send_keys C-c
  expect_exit 130
  expect_rows 2 "> [√] C:" "  [√] D:" "$E2E_PROMPT"
done
echo "interrupt: ok"

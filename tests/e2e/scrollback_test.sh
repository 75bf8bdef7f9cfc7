# What the shell printed before the run stays in the terminal's scrollback:
# the last screen is drawn below it, and it scrolls up, never cleared away.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
wrap_program "seq 1 30"
E2E_HISTORY=1000 start_program "$c" --drive "C=$c"
wait_for_text "hit any other key to proceed."
send_keys Escape
expect_exit 0

# history: the scrollback and the screen, blank lines left out.
history=$(e2e_tmux capture-pane -p -S - -E - -t "$E2E_SESSION" | grep -v '^$')
[[ "$(head -30 <<<"$history")" == "$(seq 1 30)" ]] ||
  fail "the shell's 30 lines are not all in the scrollback: $(head -30 <<<"$history" | tr '\n' ' ')"
[[ "$(sed -n 31p <<<"$history")" == *"╔"* ]] || fail "the last screen does not follow the 30 lines"
# The screen's 22 rows, down to the cursor's, right below the 30th line.
expect_rows 3 "30" "           ╔$(printf '═%.0s' {1..54})╗" \
  "           ║  Zarvonel Random-Pick File Generator, Version 1.2.   ║"
expect_row 25 "$E2E_PROMPT"
echo "scrollback: ok"

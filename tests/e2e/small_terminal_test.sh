# A terminal smaller than 80x25 is first asked to become 80x25 (xterm's
# window-size request). tmux does not grant it, so the notice shows: the size
# needed, the size it has and how to leave, in lines that fit its width.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
# The program starts once the pane's output is being recorded.
wrap_program "while [ ! -f $(printf '%q' "$E2E_DIR/go") ]; do sleep 0.05; done"

for E2E_TERM in tmux-256color xterm-256color; do
  rm -f "$E2E_DIR/go" "$E2E_DIR/output"
  E2E_COLUMNS=80 E2E_ROWS=24 start_afresh "$c" --drive "C=$c"
  e2e_tmux pipe-pane -O -t "$E2E_SESSION" "cat >$(printf '%q' "$E2E_DIR/output")"
  touch "$E2E_DIR/go"
  wait_for_text "this one is 80x24."
  expect_rows 1 "zvsetbmp needs a terminal of at least 80x25; this one is 80x24. Make it larger," \
    "or press Ctrl-C to leave."
  grep -qF $'\e[8;25;80t' "$E2E_DIR/output" || fail "the terminal was not asked to become 80x25"

  resize 30 24
  wait_for_text "30x24. Make it larger"
  expect_rows 1 "zvsetbmp needs a terminal of" "at least 80x25; this one is" "30x24. Make it larger, or" \
    "press Ctrl-C to leave."
  send_keys Escape C-c
  expect_exit 130
done
echo "small terminal: ok"

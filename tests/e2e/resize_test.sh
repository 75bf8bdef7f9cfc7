# A terminal smaller than 80x25 shows a notice, and takes no keys, until it is
# made large enough; the screen then comes back whole, and again after a later
# resize.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
E2E_COLUMNS=70 E2E_ROWS=20 start_program "$c" --drive "C=$c"
wait_for_text "zvsetbmp needs a terminal of at least 80x25; this one is 70x20."

# A key typed meanwhile is not taken: the help screen waits on.
send_keys x
sleep 0.3
resize 80 25
wait_for_text "hit any other key to proceed."
expect_row 2 "           ║  Zarvonel Random-Pick File Generator, Version 1.2.   ║"
expect_row 20 "   ESC to exit this program; hit any other key to proceed."

resize 79 25
wait_for_text "this one is 79x25."
resize 100 30
wait_for_text "hit any other key to proceed."
expect_row 1 "           ╔$(printf '═%.0s' {1..54})╗"
expect_row 26 ""

send_keys Escape
expect_exit 0
expect_row 22 "$E2E_PROMPT"
echo "resize: ok"

# A terminal type that cannot place the cursor is refused at start with a
# clear message and exit status 2, rather than run unseen.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
wrap_program "export TERM=dumb"
start_program "$c" --drive "C=$c"
expect_exit 2
expect_row 1 'zvsetbmp: cannot use the terminal type "dumb": it cannot place the cursor'
expect_row 2 "$E2E_PROMPT"
echo "terminal type: ok"

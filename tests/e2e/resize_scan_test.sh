# A terminal made too small and then large again while the scan runs: the
# notice goes once the terminal is large enough again, and the image picker
# shows when the scan ends, without waiting for a key. The program is stopped
# around each resize so that the scan is still under way when it sees them.
# The scan takes about a tenth of a second, so the screen is looked at every
# hundredth of one until it shows.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
# Named from inside the drive: 40,000 whole paths under a long TMPDIR would
# pass the kernel's limit on a command line.
(cd "$c" && mkdir -p D{00..39}/E{000..999})
touch "$c/D00/PICTURE.BMP"
start_program "$c" --drive "C=$c"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
send_keys Enter
tries=$((E2E_TIMEOUT * 100))
until shows "Scanning selected drives for BMP images..."; do
  ((tries-- > 0)) || fail "timed out waiting for the scan to show"
  sleep 0.01
done
pid=$(program_pid)

kill -STOP "$pid"
resize 70 20
kill -CONT "$pid"
wait_for_text "zvsetbmp needs a terminal of at least 80x25; this one is 70x20."
kill -STOP "$pid"
resize 80 25
kill -CONT "$pid"
wait_for_text "Please select which BMPs you want to have in the random-pick file."
expect_row 2 "> [√] C:\\D00\\PICTURE.BMP"

send_keys Escape
wait_for_text "hit any other key to proceed."
send_keys Escape
expect_exit 0
echo "resize during the scan: ok"

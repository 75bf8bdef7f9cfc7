# A file-size limit in the shell (as a quota sets one) while an existing
# WALPAPER.DAT with content is replaced: the run ends with the report and
# exit status 1, the terminal back on its normal screen and out of keypad
# mode, the old file as it was and nothing else left in its directory.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
mkdir -p "$c/ZARVONEL" "$c/PICS"
echo randomiser >"$c/ZARVONEL/ZARVONEL.EXE"
# 60 lines of 24 bytes: more than the 1024 bytes the limit lets a file hold.
for i in $(seq 10 69); do
  echo image >"$c/PICS/PICTURE$i.BMP"
done
printf 'C:\\OLD\\PICTURE.BMP\r\n' >"$c/ZARVONEL/WALPAPER.DAT"
chmod 600 "$c/ZARVONEL/WALPAPER.DAT"
cp -p "$c/ZARVONEL/WALPAPER.DAT" "$E2E_DIR/old.dat"

wrap_program "ulimit -f 1"

start_program "$c/ZARVONEL" --drive "C=$c"
pass_the_pickers
wait_for_text "Filename: C:\\ZARVONEL\\WALPAPER.DAT"
send_keys Enter
wait_for_text "Do you want to replace it with your new file (Y/N)?"
send_keys Y
expect_exit 1

screen_text | grep -qx 'zvsetbmp: Disk full: C:\\ZARVONEL\\WALPAPER.DAT' ||
  fail "no report of the full disk on a row of its own"
[[ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{alternate_on} #{keypad_cursor_flag} #{keypad_flag}')" == "0 0 0" ]] ||
  fail "the terminal is still on the alternate screen or in keypad mode"
cmp -s "$E2E_DIR/old.dat" "$c/ZARVONEL/WALPAPER.DAT" || fail "the old WALPAPER.DAT changed"
[[ "$(stat -c %a "$c/ZARVONEL/WALPAPER.DAT")" == 600 ]] || fail "the old WALPAPER.DAT's mode changed"
left=$(ls -A "$c/ZARVONEL" | tr '\n' ' ')
[[ "$left" == "WALPAPER.DAT ZARVONEL.EXE " ]] || fail "C:\\ZARVONEL holds: $left"
echo "write limit: ok"

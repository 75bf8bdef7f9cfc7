# The start-up notes stay seen: printed again below the last screen when the
# run ends, with the note on DOSBox's PATH once a batch file is written
# where the PATH of the DOSBox configuration does not reach.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
mkdir -p "$c/ZARVONEL" "$c/WINDOWS" "$c/DOS"
echo MZ >"$c/ZARVONEL/ZARVONEL.EXE"
echo image >"$c/WINDOWS/CARS.BMP"
conf="$E2E_DIR/dosbox.conf"
printf '[autoexec]\nmount c "%s"\nimgmount d /cd.iso -t iso\nmount e /media/usbstick\n' "$c" >"$conf"

# The screen's text without its blanks and line ends: a note is cut into
# lines at blanks, and a word longer than a line (a long path) anywhere.
joined_screen() {
  screen_text | tr -d ' \n'
}
expect_note() {
  [[ "$(joined_screen)" == *"$(tr -d ' ' <<<"$1")"* ]] || fail "the screen lacks the note: $1"
}

start_program "$c/ZARVONEL" --dosbox-conf "$conf"
wait_for_text "hit any other key to proceed."
send_keys Escape
expect_exit 0
expect_note "zvsetbmp: $conf:3: \"imgmount d /cd.iso -t iso\" mounts an image and is left out"
expect_note "zvsetbmp: $conf:4: \"mount e /media/usbstick\" is skipped"
[[ "$(joined_screen)" != *"PATH"* ]] || fail "a PATH note without a batch file"

start_afresh "$c/ZARVONEL" --dosbox-conf "$conf"
pass_the_pickers
send_keys Enter
accept_the_batch_defaults "C:\\ZARVONEL"
expect_exit 0
expect_note "left out"
expect_note "the PATH that $conf leaves DOSBox with (Z:\\) lacks C:\\DOS and C:\\WINDOWS"
expect_note "run the batch file as C:\\DOS\\ZV."
expect_note "add this line to the end of its [autoexec] section: PATH %PATH%;C:\\DOS;C:\\WINDOWS"
echo "end notes: ok"

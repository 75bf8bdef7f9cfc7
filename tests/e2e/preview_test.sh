# In a terminal 132 columns wide the image picker shows, right of the DOS
# screen, the bitmap at the arrow in half blocks of its colours, and its
# facts under it; a file that is no bitmap gets a notice and the run goes
# on; the 80x25 screen stays as it is; a resize that takes the room away, or
# gives it back, redraws.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
mkdir -p "$c/PICS"
# A: red and green above, blue and white below; enlarged to 42 x 42 pixels,
# each quarter 21 pixels square: rows 1-10 and columns 82-102 are red.
write_bmp "$c/PICS/A.BMP" 2 2 ff0000 00ff00 0000ff ffffff
printf 'BM, and then nothing a bitmap would hold' >"$c/PICS/B.BMP"
write_bmp "$c/PICS/C.BMP" 3 1 102030 405060 708090

red="38;2;255;0;0" green="38;2;0;255;0" blue="38;2;0;0;255"
white="38;2;255;255;255"

# panel_cell ROW COLUMN UPPER LOWER WHAT: the half block there and its colours.
panel_cell() {
  local line
  line=$(row "$1")
  [[ "${line:$2-1:1}" == "▀" ]] || fail "$5: no half block at row $1 column $2 in '$line'"
  expect_colours "$1" "$2" "$3;${4/38;/48;}" "$5"
}

# expect_dos_screen: the image picker's 80 columns as an 80x25 terminal shows
# them, arrow on ROW, and the blank column after them.
expect_dos_screen() {
  local number line
  for ((number = 1; number <= 25; number++)); do
    line=$(row "$number")
    case $number in
      1) expected="Please select which BMPs you want to have in the random-pick file." ;;
      2 | 3 | 4)
        expected="  [√] C:\\PICS\\$(printf "\\x$(printf %x $((63 + number)))").BMP"
        ((number != $1)) || expected=">${expected:1}"
        ;;
      *) expected="" ;;
    esac
    line=${line:0:81}
    [[ "${line%"${line##*[! ]}"}" == "$expected" ]] ||
      fail "DOS row $number is '${line}', expected '$expected'"
  done
}

export COLORTERM=truecolor
E2E_COLUMNS=132 start_program "$c" --drive "C=$c"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "Please select which drives"
[[ $(row 2) != *"▀"* ]] || fail "the drive picker shows no panel"
send_keys Enter
wait_for_text "2 x 2 pixels"
expect_dos_screen 2
panel_cell 1 82 "$red" "$red" "top left"
panel_cell 10 102 "$red" "$red" "top left's last cell"
panel_cell 10 103 "$green" "$green" "top right"
panel_cell 11 82 "$red" "$blue" "where pixel row 21 starts the lower half"
panel_cell 11 123 "$green" "$white" "the same on the right"
panel_cell 21 90 "$blue" "$blue" "bottom left"
panel_cell 21 123 "$white" "$white" "bottom right"
# panel_text ROW: what the panel shows on a row, from column 82.
panel_text() {
  local line
  line=$(row "$1")
  echo "${line:81}"
}
[[ $(panel_text 1) == "$(printf '▀%.0s' {1..42})" ]] || fail "the picture is 42 cells wide"
[[ $(panel_text 22) == "" ]] || fail "a blank row under the picture"
[[ $(panel_text 23) == "2 x 2 pixels" && $(panel_text 24) == "24 bits per pixel" &&
  $(panel_text 25) == "70 bytes" ]] || fail "the facts under the picture"

send_keys Down
wait_for_text "Not a bitmap Windows can show"
expect_dos_screen 3
[[ $(panel_text 1) == "Not a bitmap Windows can show" && -n $(panel_text 2) ]] ||
  fail "a reason follows the notice"
[[ $(screen_text) != *"▀"* ]] || fail "no picture for a file that is no bitmap"

send_keys Down
wait_for_text "3 x 1 pixels"
expect_dos_screen 4
panel_cell 1 82 "38;2;16;32;48" "38;2;16;32;48" "C's first pixel"

send_keys Up Up
wait_for_text "2 x 2 pixels"
panel_cell 11 82 "$red" "$blue" "A again"

resize 111 25
wait_for_text "Please select which BMPs"
sleep 0.3
[[ $(screen_text) != *"▀"* && $(screen_text) != *"pixels"* ]] || fail "no panel at 111 columns"
expect_dos_screen 2
resize 132 25
wait_for_text "2 x 2 pixels"
panel_cell 11 82 "$red" "$blue" "back after the resize"
expect_dos_screen 2

send_keys Escape
wait_for_text "hit any other key to proceed."
[[ $(screen_text) != *"pixels"* ]] || fail "the help screen has no panel"
[[ $(cell_colours 5 100) == *";48;2;0;0;0" ]] ||
  fail "the columns beside the help screen are $(cell_colours 5 100), not on DOS black"
send_keys Escape
expect_exit 0

# Where no picture can be shown, the panel says why, on DOS black.
unset COLORTERM
for why in "16color:No picture in the terminal's 16 colours" "C:No picture: the locale is not UTF-8"; do
  if [[ ${why%%:*} == 16color ]]; then
    E2E_TERM=xterm-16color
  else
    E2E_TERM=
    wrap_program "export LC_ALL=C"
  fi
  E2E_COLUMNS=132 start_afresh "$c" --drive "C=$c"
  wait_for_text "hit any other key to proceed."
  send_keys x
  wait_for_text "Please select which drives"
  send_keys Enter
  wait_for_text "2 x 2 pixels"
  [[ $(panel_text 1) == "${why#*:}" && $(panel_text 2) == "2 x 2 pixels" ]] ||
    fail "the panel should say '${why#*:}', not '$(panel_text 1)'"
  [[ $(screen_text) != *"▀"* ]] || fail "no half blocks where they cannot be shown"
  send_keys Escape
  wait_for_text "hit any other key to proceed."
  send_keys Escape
  expect_exit 0
done
echo "preview: ok"

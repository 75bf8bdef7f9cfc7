# The check lists' keys beyond the DOS program's, as a user meets them: at
# 132x30 the panel beside the screen names each drive's host directory and
# the image's host name and directory, --ticks-from FILE ticks the images it
# names, the search finds a host name, a click ticks a row and the mouse is
# reported only while a check list waits; at 80x25 --ticks-from alone takes
# the random-pick file in the start directory and the search line shows in
# the terminal's title. The 80x25 screen keeps its rows.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
host_c=$(realpath "$c")
mkdir -p "$c/Photos/Cats"
for image in "$c/CARS.BMP" "$c/Photos/Sunset At The Beach.bmp" \
  "$c/Photos/Sunset At The Lake.bmp" "$c/Photos/Cats/Grumpy the cat.bmp"; do
  echo image >"$image"
done
printf 'c:\\photos\\cats\\grumpy~1.bmp\r\nC:\\GONE.BMP\r\n' >"$E2E_DIR/picks.txt"

# mouse_reported: the pane's mouse modes, 1000 and 1006 (SGR), each 1 or 0.
mouse_reported() {
  e2e_tmux display -p -t "$E2E_SESSION" '#{mouse_standard_flag}#{mouse_sgr_flag}'
}
pane_title() {
  e2e_tmux display -p -t "$E2E_SESSION" '#{pane_title}'
}
# dos_row N: row N of the 80x25 screen, trailing blanks left out.
dos_row() {
  local line
  line=$(row "$1")
  line=${line:0:80}
  echo "${line%"${line##*[! ]}"}"
}
# Checks for poll_until.
panel_row_is() {
  [[ $(panel_text "$1") == "$2" ]]
}
title_is() {
  [[ $(pane_title) == "$1" ]]
}
title_is_not() {
  [[ $(pane_title) != "$1" ]]
}
arrow_on_row() {
  [[ $(row_of '>') == "$1" ]]
}
# row_of TEXT: the screen row that shows TEXT in the DOS screen.
row_of() {
  local number
  for ((number = 2; number <= 24; number++)); do
    [[ $(dos_row "$number") != *"$1"* ]] || {
      echo "$number"
      return
    }
  done
  fail "no row shows $1"
}

E2E_COLUMNS=132 E2E_ROWS=30 start_program "$c" --drive "C=$c" --ticks-from "$E2E_DIR/picks.txt"
wait_for_text "hit any other key to proceed."
[[ $(mouse_reported) == 00 ]] || fail "no mouse on the help screen"
send_keys x
wait_for_text "> [√] C:"
[[ $(panel_text 1) == "$(panel_cut "C:  $host_c")" && $(panel_text 3) == "1 of 1 ticked" ]] ||
  fail "the drive picker's panel names C:'s host directory"
[[ $(mouse_reported) == 11 ]] || fail "the drive picker takes the mouse"
send_keys Enter
wait_for_text "Please select which BMPs"
wait_for_text "1 of 4 ticked"
grumpy=$(row_of 'C:\PHOTOS\CATS\GRUMPY~1.BMP')
[[ $(dos_row "$grumpy") == *"[√] C:\\PHOTOS\\CATS\\GRUMPY~1.BMP" ]] || fail "the file's path is ticked"
[[ $(dos_row "$(row_of 'C:\CARS.BMP')") == *"[ ] C:\\CARS.BMP" ]] || fail "others are not"

send_keys /
send_keys -l "lake"
wait_for_text "Sunset At The Lake.bmp"
lake=$(row_of '>')
[[ $(panel_text 1) == "Sunset At The Lake.bmp" && $(panel_text 2) == "$(panel_cut "$host_c/Photos")" ]] ||
  fail "the host name and directory of the entry at the arrow"
[[ $(dos_row "$lake") == "> [ ] C:\\PHOTOS\\SUNSET~"?".BMP" ]] || fail "the arrow on the lake's alias"
[[ $(panel_text 25) == "/lake" && $(dos_row 25) == "" ]] || fail "the search line beside row 25"
send_keys Escape
poll_until panel_row_is 25 "" || fail "ESC leaves the search"
shows "Please select which BMPs" || fail "ESC in the search stays in the picker"

send_keys -H 1b 5b 3c 30 3b 34 3b 32 4d # a click on row 2's box: ESC [ < 0 ; 4 ; 2 M
poll_until arrow_on_row 2 || fail "the click moved the arrow to row 2"
wait_for_text "2 of 4 ticked"
send_keys +
wait_for_text "4 of 4 ticked"
send_keys Enter
wait_for_text "Filename: "
[[ $(mouse_reported) == 00 ]] || fail "the requester leaves the mouse to the terminal"
send_keys Enter
wait_for_text "Do you want to generate a batch file"
send_keys n
expect_exit 0
[[ $(mouse_reported) == 00 ]] || fail "mouse reporting off at the end"
[[ $(grep -c . "$c/WALPAPER.DAT") == 4 ]] || fail "every image written"

# The random-pick file the save step proposes, edited by hand.
printf 'C:\\cars.bmp\r\nc:\\PHOTOS\\CATS\\GRUMPY~1.BMP\r\n' >"$c/WALPAPER.DAT"
start_afresh "$c" --drive "C=$c" --ticks-from
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
send_keys Enter
wait_for_text "Please select which BMPs"
[[ $(dos_row "$(row_of 'C:\CARS.BMP')") == *"[√] C:\\CARS.BMP" &&
  $(dos_row "$(row_of 'GRUMPY~1.BMP')") == *"[√]"* &&
  $(dos_row "$(row_of 'SUNSET~1.BMP')") == *"[ ]"* ]] || fail "the ticks of WALPAPER.DAT"
before=$(screen_text)
send_keys /
send_keys -l "grumpy the"
poll_until title_is "zvsetbmp /grumpy the" || fail "the search in the title: $(pane_title)"
[[ $(dos_row "$(row_of '>')") == *"GRUMPY~1.BMP" ]] || fail "the arrow on the host name's match"
[[ $(dos_row 25) == "" && $(screen_text | grep -c .) == $(echo "$before" | grep -c .) ]] ||
  fail "nothing over the 80x25 screen"
send_keys Escape
poll_until title_is_not "zvsetbmp /grumpy the" || fail "the title given back"
send_keys Escape
wait_for_text "hit any other key to proceed."
send_keys Escape
expect_exit 0

# A file named that cannot be read is refused; without the proposed one,
# every image starts ticked. --no-mouse: the terminal keeps its own
# selection; a signal gives the mouse back.
start_afresh "$c" --drive "C=$c" --ticks-from none.dat
expect_exit 2
shows "--ticks-from none.dat: cannot be read" || fail "the refusal says why"
rm "$c/WALPAPER.DAT"
start_afresh "$c" --drive "C=$c" --no-mouse --ticks-from
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
[[ $(mouse_reported) == 00 ]] || fail "--no-mouse: no mouse reporting"
send_keys Enter
wait_for_text "Please select which BMPs"
[[ $(screen_text | grep -c '\[√\]') == 4 ]] || fail "no random-pick file: every image ticked"
start_afresh "$c" --drive "C=$c"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
[[ $(mouse_reported) == 11 ]] || fail "the mouse reported in the picker"
kill -TERM "$(program_pid)"
expect_exit 143
[[ $(mouse_reported) == 00 ]] || fail "SIGTERM: mouse reporting off"
start_afresh "$c" --drive "C=$c"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
kill -SEGV "$(program_pid)"
wait_for_exit >/dev/null
[[ $(mouse_reported) == 00 ]] || fail "a crash: mouse reporting off"
echo "checklist: ok"

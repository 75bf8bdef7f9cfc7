# The help screen as the terminal shows it, and ESC at it ending the run.
source "$(dirname "$0")/lib.sh" "$1"

frame=$(printf '═%.0s' {1..54})
title_box=(
  "           ╔${frame}╗"
  "           ║  Zarvonel Random-Pick File Generator, Version 1.2.   ║"
  "           ║         A utility to help you use Zarvonel.          ║"
  "           ╚${frame}╝"
)
help_lines=(
  ""
  "   This program lets you scan all your drives for Windows BMP images to use as"
  "Wallpaper.  It simplifies the generation of random-pick files by providing a"
  "simple interface that you can use to pick which images you want to use as"
  "wallpaper."
  ""
  "   The commands are quite simple:"
  "     ESC         : Takes you back to this screen."
  "     Up    Arrow : Moves the selector arrow up   one  place."
  "     Left  Arrow : Moves the selector arrow up   five places."
  "     Down  Arrow : Moves the selector arrow down one  place."
  "     Right Arrow : Moves the selector arrow down five places."
  "     SPACE BAR   : Toggles the entry to the right of the selector arrow."
  "     ENTER       : Moves on to the next screen."
  ""
  "   ESC to exit this program; hit any other key to proceed."
)

start_program "$(drive C)" --drive "C=$(drive C)"
wait_for_text "hit any other key to proceed."

expect_rows 1 "${title_box[@]}"
expect_rows 5 "${help_lines[@]}"
expect_rows 21 "" "" "" "" ""

expect_colours 1 12 "38;5;63;48;5;19" "the frame's corner"
expect_colours 2 12 "38;5;63;48;5;19" "the frame's side"
expect_colours 2 67 "38;5;63;48;5;19" "the frame's right side"
expect_colours 2 15 "38;5;231;48;5;19" "the title"
expect_colours 3 22 "38;5;231;48;5;19" "the second line of the title"
expect_colours 6 4 "38;5;231;48;5;16" "the help text"
expect_colours 1 1 "38;5;231;48;5;16" "the blank left of the box"

send_keys Escape
expect_exit 0

# The help text stays; the prompt follows on row 22, where the cursor stood.
expect_rows 1 "${title_box[@]}"
expect_rows 5 "${help_lines[@]}"
expect_row 21 ""
expect_row 22 "$E2E_PROMPT"
expect_colours 2 15 "38;5;231;48;5;19" "the title after the run"
echo "help screen: ok"

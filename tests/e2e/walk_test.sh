# Two drives: untick one, and the image picker lists the other's images,
# ticked, in depth-first order; ESC leads back to the help screen.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
d=$(drive D)
mkdir -p "$d/A/SUB" "$d/B"
for image in "$c/CARS.BMP" "$d/Z.BMP" "$d/A/ZZ.BMP" "$d/A/SUB/DEEP.BMP" "$d/B/two.bmp"; do
  echo image >"$image"
done
echo text >"$d/NOTES.TXT"

start_program "$c" --drive "C=$c" --drive "D=$d"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "Please select which drives"
expect_rows 1 "Please select which drives you want to scan for BMP images." \
  "> [√] C:" "  [√] D:" ""
expect_colours 2 1 "38;5;124;48;5;16" "the selector arrow"
expect_colours 2 4 "38;5;63;48;5;16" "the tick"
expect_colours 2 7 "38;5;231;48;5;16" "the drive's name"

send_keys Space
wait_for_text "> [ ] C:"
expect_row 3 "  [√] D:"

send_keys Enter
wait_for_text "Please select which BMPs"
expect_rows 1 "Please select which BMPs you want to have in the random-pick file." \
  "> [√] D:\\Z.BMP" \
  "  [√] D:\\A\\ZZ.BMP" \
  "  [√] D:\\A\\SUB\\DEEP.BMP" \
  "  [√] D:\\B\\TWO.BMP" \
  ""

send_keys Down Space
wait_for_text "> [ ] D:\\A\\ZZ.BMP"
expect_row 2 "  [√] D:\\Z.BMP"

send_keys Escape
wait_for_text "hit any other key to proceed."
expect_row 2 "           ║  Zarvonel Random-Pick File Generator, Version 1.2.   ║"

send_keys Escape
expect_exit 0
echo "walk: ok"

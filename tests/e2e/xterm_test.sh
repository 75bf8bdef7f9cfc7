# In a real xterm (under a virtual X server) with TERM=xterm, whose terminfo
# names 8 colours: the help box is VGA's DOS blue #0000AA, as xterm answers
# that it shows 24-bit colour; the keypad's Enter and its 2 without NumLock
# act as Enter and Down; the image picker shows the picture beside the DOS
# screen, its colours exact. Skipped (77) where Xvfb, xterm, xdotool or
# ImageMagick are missing.
source "$(dirname "$0")/lib.sh" "$1"

for tool in Xvfb xterm xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

c=$(drive C)
mkdir -p "$c/PICS"
write_bmp "$c/PICS/A.BMP" 2 2 ff0000 00ff00 0000ff ffffff
write_bmp "$c/PICS/B.BMP" 1 1 23d85d

# A display of its own: Xvfb picks a free number and writes it, and a line
# end, to fd 5 once it takes connections.
Xvfb -displayfd 5 -screen 0 1024x600x24 -nolisten tcp 5>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
xvfb=$!
xterm=
trap 'kill $xvfb $xterm 2>/dev/null; e2e_cleanup' EXIT
display_written() { [[ -s "$E2E_DIR/display" && -z $(tail -c1 "$E2E_DIR/display") ]]; }
poll_until display_written || fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
export DISPLAY=":$(cat "$E2E_DIR/display")"
poll_until xdotool getdisplaygeometry >/dev/null 2>&1 ||
  fail "display $DISPLAY takes no connections: $(cat "$E2E_DIR/xvfb.log")"
unset COLORTERM

cat >"$E2E_DIR/run.sh" <<SCRIPT
cd $(printf '%q' "$c")
$(printf '%q' "$ZV_BINARY") --drive C=$(printf '%q' "$c")
echo \$? >$(printf '%q' "$E2E_DIR/status")
SCRIPT
xterm -tn xterm -geometry 132x30+0+0 -e bash "$E2E_DIR/run.sh" &
xterm=$!
window=
find_window() { window=$(xdotool search --pid "$xterm" 2>/dev/null | tail -1) && [[ -n $window ]]; }
poll_until find_window || fail "no xterm window"
xdotool mousemove --window "$window" 20 20

# count COLOUR: how many pixels of the window have the colour.
count() {
  import -window "$window" "$E2E_DIR/shot.png" 2>/dev/null &&
    convert "$E2E_DIR/shot.png" -fill black +opaque "$1" -fill white -opaque "$1" \
      -format '%[fx:round(mean*w*h)]' info:
}
# has COLOUR N: whether the window shows at least N pixels of the colour.
has() { (($(count "$1" 2>/dev/null || echo 0) >= $2)); }
# left_edge COLOUR: the window's width and where the colour's pixels begin.
left_edge() {
  convert "$E2E_DIR/shot.png" -fill black +opaque "$1" -trim -format '%W %X\n' info: | tr -d +
}

# The help box: 56 x 4 cells of blue, a few hundred pixels in any font.
poll_until has '#0000AA' 500 || fail "no DOS blue #0000AA in the help box (TERM=xterm)"
xdotool key x
sleep 0.5
xdotool key KP_Enter
poll_until has "#FF0000" 100 || fail "no picture beside the image picker"
read -r width left < <(left_edge '#FF0000')
((left > width * 80 / 132)) || fail "the picture starts at x $left of $width, not beside the screen"
has '#00FF00' 100 && has '#0000FF' 100 || fail "the picture lacks its green or blue quarter"
xdotool key KP_Down  # the keypad's 2 with NumLock off, as Xvfb starts
poll_until has '#23D85D' 100 || fail "the keypad's Down did not move to B, or its colour is not exact"
xdotool key Escape
sleep 0.3
xdotool key Escape
poll_until test -f "$E2E_DIR/status" || fail "the program did not end"
[[ $(cat "$E2E_DIR/status") == 0 ]] || fail "exit status $(cat "$E2E_DIR/status")"
echo "xterm: ok"

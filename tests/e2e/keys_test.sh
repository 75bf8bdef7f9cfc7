# Keys as terminals send them, under tmux's and xterm's terminal types: the
# keypad's Enter (a line feed, the keypad being numeric) starts the scan with
# the ticks kept;
# Alt-letters, F11, kitty's and unknown sequences leave the image picker's
# ticks alone.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
d=$(drive D)
for image in "$c/CARS.BMP" "$c/TREES.BMP" "$d/SEA.BMP"; do
  echo image >"$image"
done

for E2E_TERM in tmux-256color xterm-256color; do
  start_afresh "$c" --drive "C=$c" --drive "D=$d"
  wait_for_text "hit any other key to proceed."
  send_keys x
  wait_for_text "  [√] D:"
  send_keys Down Space
  wait_for_text "> [ ] D:"
  send_keys KPEnter
  wait_for_text "Please select which BMPs"
  expect_rows 2 "> [√] C:\\CARS.BMP" "  [√] C:\\TREES.BMP" ""

  send_keys Space
  wait_for_text "> [ ] C:\\CARS.BMP"
  send_keys M-a M-Y F11 S-Tab C-Left
  send_keys -H 1b 5b 39 39 7e      # ESC [ 9 9 ~, a key no table lists
  send_keys -H 1b 5b 39 37 3b 33 75  # kitty's Alt-a: ESC [ 9 7 ; 3 u
  send_keys Down
  wait_for_text "> [√] C:\\TREES.BMP"
  expect_rows 1 "Please select which BMPs you want to have in the random-pick file." \
    "  [ ] C:\\CARS.BMP" "> [√] C:\\TREES.BMP" ""

  send_keys Escape
  wait_for_text "hit any other key to proceed."
  send_keys Escape
  expect_exit 0
done
echo "keys: ok"

# A drive whose FUSE daemon stops answering (bindfs, then SIGSTOP) leaves a
# read of the program waiting in the kernel for good: the preview's on the
# image picker, or the scan's. Every way out still ends the run: ESC on the
# help screen (status 0), SIGTERM (143) and Ctrl-C (130), with the terminal
# given back. Skips (status 77) where FUSE cannot be mounted.
source "$(dirname "$0")/lib.sh" "$1"

skip() {
  echo "skipped: $*"
  exit 77
}
command -v bindfs >/dev/null || skip "bindfs is not installed"
unmounter=$(command -v fusermount3 || command -v fusermount) || skip "fusermount is not installed"
[[ -c /dev/fuse && -r /dev/fuse && -w /dev/fuse ]] || skip "/dev/fuse cannot be opened"

# le32 N: N as four bytes, least significant first, in printf's \x form.
le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
    $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}

# bitmap FILE WIDTH: a black 24-bit Windows 3.x bitmap of WIDTH x 1 pixels.
bitmap() {
  local stride=$((($2 * 3 + 3) / 4 * 4))
  printf "BM$(le32 $((54 + stride)))$(le32 0)$(le32 54)$(le32 40)$(le32 "$2")$(le32 1)\\x01\\x00\\x18\\x00$(le32 0)$(le32 $stride)$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)" >"$1"
  head -c "$stride" /dev/zero >>"$1"
}

images=$E2E_DIR/images
mkdir -p "$images/PICS" "$E2E_DIR/home"
bitmap "$images/PICS/A.BMP" 1
bitmap "$images/PICS/B.BMP" 2
bitmap "$images/PICS/C.BMP" 3
c=$(drive C)
daemon=""

# state PID[/task/TID]: the state letter of a process or thread (R, S, T,
# Z, ...), empty once it is gone.
state() {
  sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1
}

mounted_or_failed() {
  mountpoint -q "$c" || [[ $(state "$daemon") == "" || $(state "$daemon") == Z ]]
}

# mount_c: drive C: a FUSE pass-through of the images, its daemon ours.
mount_c() {
  bindfs -f "$images" "$c" >"$E2E_DIR/bindfs.log" 2>&1 &
  daemon=$!
  poll_until mounted_or_failed || fail "bindfs neither mounted nor failed"
  mountpoint -q "$c" || skip "bindfs cannot mount here: $(cat "$E2E_DIR/bindfs.log")"
}

daemon_stopped() {
  local task
  for task in /proc/"$daemon"/task/*; do
    [[ $(state "$daemon/task/${task##*/}") == T ]] || return 1
  done
}

stop_daemon() {
  kill -STOP "$daemon"
  poll_until daemon_stopped || fail "the FUSE daemon did not stop"
}

# waits_on_daemon: whether a thread of the program waits for the daemon's answer.
waits_on_daemon() {
  local pid task
  pid=$(program_pid) || return 1
  for task in /proc/"$pid"/task/*; do
    [[ $(cat "$task/wchan" 2>/dev/null) == *request_wait_answer* ]] && return 0
  done
  return 1
}

daemon_gone() {
  [[ $(state "$daemon") == "" || $(state "$daemon") == Z ]]
}

unmounted() {
  ! mountpoint -q "$c" || "$unmounter" -u "$c" 2>/dev/null
}

# release_c: the daemon going on, the run ended, drive C: unmounted and its
# daemon gone; nothing is left stopped or mounted, whatever failed before.
release_c() {
  [[ -n $daemon ]] || return 0
  kill -CONT "$daemon" 2>/dev/null || true
  end_the_run
  poll_until unmounted || umount -l "$c" 2>/dev/null || true
  kill -TERM "$daemon" 2>/dev/null || true
  poll_until daemon_gone || kill -KILL "$daemon" 2>/dev/null || true
  wait "$daemon" 2>/dev/null || true
  daemon=""
}
trap 'release_c; e2e_cleanup' EXIT
trap 'exit 1' INT TERM HUP

# Where the daemon stops (on the image picker, before moving to an image
# not yet previewed; or on the drive picker, before the scan), how the run
# is ended, the status it must end with and the row of the prompt after it
# (- where the scan's screen may or may not have come).
for case in "picker Escape 0 22" "picker TERM 143 5" "drives C-c 130 -"; do
  read -r stopped ending status prompt_row <<<"$case"
  mount_c
  echo "daemon stopped on the $stopped, then $ending"
  E2E_COLUMNS=112 start_program "$E2E_DIR/home" --drive "C=$c"
  wait_for_text "hit any other key to proceed."
  send_keys x
  wait_for_text "> [√] C:"
  if [[ $stopped == picker ]]; then
    send_keys Enter
    wait_for_text "1 x 1 pixels"
    stop_daemon
    send_keys Down
    wait_for_text "> [√] C:\\PICS\\B.BMP"
  else
    stop_daemon
    send_keys Enter
  fi
  poll_until waits_on_daemon || fail "no thread of the program waits on the stopped daemon"
  case $ending in
    Escape)
      send_keys Escape
      wait_for_text "hit any other key to proceed."
      send_keys Escape
      ;;
    TERM) kill -TERM "$(program_pid)" ;;
    C-c) send_keys C-c ;;
  esac
  expect_exit "$status"
  [[ $prompt_row == - ]] || expect_row "$prompt_row" "$E2E_PROMPT"
  release_c
done
echo "stuck worker: ok"

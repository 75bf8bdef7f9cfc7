# Shared by the end-to-end tests: runs the program in a detached tmux session
# of exactly 80x25 (or E2E_COLUMNS x E2E_ROWS) over temporary drives, sends
# keys and reads the screen. Source it with the program's path as $1. Every
# wait is bounded.

set -euo pipefail

ZV_BINARY=$(realpath "$1")
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zve2e-XXXXXX")
# tmux keeps its socket in a directory of the test's own, and runs its panes
# in /bin/sh whatever the user's login shell is. A socket's path holds at
# most 107 bytes: below a deep build directory it goes in /tmp instead.
E2E_SOCKET_DIR=$E2E_DIR
if ((${#E2E_DIR} > 80)); then
  E2E_SOCKET_DIR=$(mktemp -d /tmp/zve2e-XXXXXX)
fi
export TMUX_TMPDIR=$E2E_SOCKET_DIR
export SHELL=/bin/sh
E2E_SOCKET=zv
E2E_SESSION=zv
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
# What the wrapper prints when the program has ended, where a shell's prompt would be.
E2E_PROMPT='PROMPT$'
export LC_ALL=C.UTF-8
# The terminal's colours as its type tells (tmux's 256, VGA's colours as the
# nearest of them), unless a test claims more.
unset TMUX COLORTERM

e2e_tmux() {
  tmux -L "$E2E_SOCKET" "$@"
}

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_DIR" "$E2E_SOCKET_DIR"
}
trap e2e_cleanup EXIT

# The screen, and what went wrong, then the end of the test.
fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_tmux capture-pane -p -t "$E2E_SESSION" >&2 2>/dev/null || true
  exit 1
}

# A terminal type that this machine's terminfo knows.
e2e_terminal_type() {
  local candidate
  for candidate in tmux-256color screen-256color xterm-256color screen; do
    if infocmp "$candidate" >/dev/null 2>&1; then
      echo "$candidate"
      return
    fi
  done
  fail "no usable terminal type in terminfo"
}

# drive LETTER: the host directory of drive LETTER: (made on first use).
drive() {
  mkdir -p "$E2E_DIR/drives/$1"
  echo "$E2E_DIR/drives/$1"
}

# wrap_program LINE...: from here on the program starts behind a script that
# runs the shell LINEs first (such as "ulimit -c 0").
wrap_program() {
  local wrapper
  wrapper=$(mktemp "$E2E_DIR/wrapper-XXXXXX")
  {
    echo '#!/bin/bash'
    printf '%s\n' "$@"
    printf 'exec %q "$@"\n' "$ZV_BINARY"
  } >"$wrapper"
  chmod +x "$wrapper"
  ZV_BINARY=$wrapper
}

# start_program START_DIR [ARGUMENT...]: runs the program in START_DIR; its
# exit status goes to $E2E_DIR/status, the terminal's modes before and after
# it to $E2E_DIR/modes.before and .after, then the prompt follows.
start_program() {
  local start_dir=$1
  shift
  local arguments
  printf -v arguments '%q ' "$@"
  cat >"$E2E_DIR/run.sh" <<SCRIPT
cd $(printf '%q' "$start_dir")
stty -g >$(printf '%q' "$E2E_DIR/modes.before")
$(printf '%q' "$ZV_BINARY") $arguments
echo \$? >$(printf '%q' "$E2E_DIR/status.tmp")
stty -g >$(printf '%q' "$E2E_DIR/modes.after")
mv $(printf '%q' "$E2E_DIR/status.tmp") $(printf '%q' "$E2E_DIR/status")
printf '%s' '$E2E_PROMPT'
exec sleep 600
SCRIPT
  start_session "bash $(printf '%q' "$E2E_DIR/run.sh")"
}

# start_session COMMAND: a detached tmux session of the test's size and
# terminal type (E2E_TERM, else one terminfo knows) that runs COMMAND as the
# pane's own process, with E2E_HISTORY lines of scrollback (none unless set),
# where clearing the screen clears it as in xterm rather than scrolling it
# into the scrollback.
start_session() {
  cat >"$E2E_DIR/tmux.conf" <<CONF
set -g status off
set -g default-shell /bin/sh
set -g default-terminal "${E2E_TERM:-$(e2e_terminal_type)}"
set -g history-limit ${E2E_HISTORY:-0}
set -gq scroll-on-clear off
CONF
  e2e_tmux -f "$E2E_DIR/tmux.conf" new-session -d -s "$E2E_SESSION" -x "${E2E_COLUMNS:-80}" -y "${E2E_ROWS:-25}" "exec $1"
}

# end_the_run: the earlier run, its exit status and its terminal gone.
end_the_run() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_DIR/status"
}

# start_afresh START_DIR [ARGUMENT...]: start_program again, the earlier
# run and its terminal gone.
start_afresh() {
  end_the_run
  start_program "$@"
}

# resize COLUMNS ROWS: gives the terminal another size.
resize() {
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"
}

send_keys() {
  e2e_tmux send-keys -t "$E2E_SESSION" "$@"
}

# replace_text TEXT: Ctrl-X, TEXT as typed and Enter: replaces a requester's
# text and accepts it.
replace_text() {
  send_keys C-x
  send_keys -l "$1"
  send_keys Enter
}

# The screen as text, one line a row.
screen_text() {
  e2e_tmux capture-pane -p -t "$E2E_SESSION"
}

# row N: row N of the screen (1-25), trailing blanks left out.
row() {
  screen_text | sed -n "$1p"
}

# poll_until COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, or fails itself once $E2E_TIMEOUT seconds have passed.
poll_until() {
  local tries=$((E2E_TIMEOUT * 10))
  until "$@"; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

# shows TEXT: whether TEXT shows anywhere on the screen.
shows() {
  screen_text | grep -qF -- "$1"
}

# wait_for_text TEXT: waits until TEXT shows anywhere on the screen.
wait_for_text() {
  poll_until shows "$1" || fail "timed out waiting for: $1"
}

# pass_the_pickers: from the help screen, every drive and then every image
# taken as ticked, up to the random-pick file's requester.
pass_the_pickers() {
  wait_for_text "hit any other key to proceed."
  send_keys x
  wait_for_text "> [√] C:"
  send_keys Enter
  wait_for_text "Please select which BMPs"
  send_keys Enter
  wait_for_text "Filename: "
}

# accept_the_batch_defaults RANDOMISER_DIR: from the batch question, Y and
# then each requester's proposed name (C:\DOS\ZV.BAT, C:\WINDOWS and
# RANDOMISER_DIR), up to the completion screen's key.
accept_the_batch_defaults() {
  wait_for_text "Do you want to generate a batch file"
  send_keys y
  wait_for_text "Filename: C:\\DOS\\ZV.BAT"
  send_keys Enter
  wait_for_text "Pathname: C:\\WINDOWS"
  send_keys Enter
  wait_for_text "Pathname: $1"
  send_keys Enter
  wait_for_text "PRESS ANY KEY TO CONTINUE"
  send_keys x
}

# wait_for_exit: waits for the program to end and prints its exit status.
wait_for_exit() {
  poll_until test -f "$E2E_DIR/status" || fail "timed out waiting for the program to end"
  wait_for_text "$E2E_PROMPT"
  cat "$E2E_DIR/status"
}

# terminal_modes: the pane's alternate screen, cursor shown, cursor keys'
# application mode and keypad's application mode, each 1 or 0 ("0100" for a
# shell's terminal, "1010" for the program's).
terminal_modes() {
  e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}#{keypad_flag}'
}

# The program's process (the wrapper's child).
program_pid() {
  local wrapper
  wrapper=$(e2e_tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}')
  pgrep -P "$wrapper"
}

# expect_exit STATUS: waits for the end of the run, which must give STATUS and
# leave the terminal in the modes it had before.
expect_exit() {
  local status
  status=$(wait_for_exit)
  [[ "$status" == "$1" ]] || fail "exit status $status, expected $1"
  cmp -s "$E2E_DIR/modes.before" "$E2E_DIR/modes.after" ||
    fail "terminal modes not restored: $(cat "$E2E_DIR/modes.before") became $(cat "$E2E_DIR/modes.after")"
}

# expect_row N TEXT: row N shows exactly TEXT.
expect_row() {
  local actual
  actual=$(row "$1")
  [[ "$actual" == "$2" ]] || fail "row $1 is '$actual', expected '$2'"
}

# expect_rows FIRST TEXT...: the rows from FIRST on show the texts, one a row.
expect_rows() {
  local number=$1
  shift
  local text
  for text in "$@"; do
    expect_row "$number" "$text"
    number=$((number + 1))
  done
}

# cell_colours ROW COLUMN: the SGR colours of one cell as "FG;BG" (e.g.
# "97;44", "38;2;255;0;0;49"), 39 and 49 standing for the terminal's
# defaults. The capture gives only the changes of colour, carried over from
# row to row.
cell_colours() {
  local foreground=39 background=49 line number=0 column i code parameters k width colour
  local -a codes
  while IFS= read -r line; do
    number=$((number + 1))
    column=0
    i=0
    while ((i < ${#line})); do
      if [[ "${line:i:1}" == $'\e' && "${line:i+1:1}" == "[" ]]; then
        parameters=${line:i+2}
        parameters=${parameters%%m*}
        i=$((i + 3 + ${#parameters}))
        IFS=';' read -ra codes <<<"${parameters:-0}"
        k=0
        while ((k < ${#codes[@]})); do
          code=${codes[k]}
          case $code in
            0 | "") foreground=39 background=49 ;;
            3[0-79] | 9[0-7]) foreground=$code ;;
            4[0-79] | 10[0-7]) background=$code ;;
            38 | 48)
              # 256 colours (5;N) or 24-bit colour (2;R;G;B)
              width=$((${codes[k + 1]} == 2 ? 4 : 2))
              printf -v colour '%s;' "${codes[@]:k:width+1}"
              colour=${colour%;}
              if ((code == 38)); then foreground=$colour; else background=$colour; fi
              k=$((k + width))
              ;;
          esac
          k=$((k + 1))
        done
        continue
      fi
      column=$((column + 1))
      if ((number == $1 && column == $2)); then
        echo "$foreground;$background"
        return 0
      fi
      i=$((i + 1))
    done
    if ((number == $1)); then
      break
    fi
  done < <(e2e_tmux capture-pane -p -e -t "$E2E_SESSION")
  echo "$foreground;$background"  # past the row's last character
}

# expect_colours ROW COLUMN FG;BG WHAT
expect_colours() {
  local actual
  actual=$(cell_colours "$1" "$2")
  [[ "$actual" == "$3" ]] || fail "$4: row $1 column $2 has colours $actual, expected $3"
}

# le32 N: N as four bytes, least significant first, in printf's \x form.
le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
    $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}

# write_bmp FILE WIDTH HEIGHT RRGGBB...: a 24-bit Windows 3.x bitmap of the
# colours given row by row from the top.
write_bmp() {
  local file=$1 width=$2 height=$3
  shift 3
  local stride=$(((width * 3 + 3) / 4 * 4)) pixels="" y x colour
  for ((y = height - 1; y >= 0; y--)); do
    for ((x = 0; x < width; x++)); do
      colour=${@:y*width+x+1:1}
      pixels+="\\x${colour:4:2}\\x${colour:2:2}\\x${colour:0:2}"
    done
    for ((x = width * 3; x < stride; x++)); do pixels+='\x00'; done
  done
  local size=$((stride * height))
  printf "BM$(le32 $((54 + size)))$(le32 0)$(le32 54)$(le32 40)$(le32 "$width")$(le32 "$height")\\x01\\x00\\x18\\x00$(le32 0)$(le32 "$size")$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)$pixels" >"$file"
}

# panel_text ROW: what the panel beside the DOS screen shows on a row, from
# column 82.
panel_text() {
  local line
  line=$(row "$1")
  echo "${line:81}"
}

# panel_cut TEXT: TEXT as a panel in a terminal of COLUMNS (default 132)
# columns shows it, cut to its width: host paths depend on where the build is.
panel_cut() {
  echo "${1:0:$((${2:-132} - 81))}"
}

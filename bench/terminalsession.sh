# Sourced by the benchmarks that run the program in tmux, each on a socket
# of its own (set socket before sourcing):
#   start_session COLUMNS DIR COMMAND  a detached session of COLUMNS x 25
#                                      with no status line (its configuration
#                                      goes in DIR) running COMMAND
#   end_session                        ends it, if any
#   screen                             what the pane shows
#   pane_pid                           the process the pane runs
#   until_shown PATTERN [ROWS]         waits until the first ROWS rows (all
#                                      unless told) show PATTERN, looking
#                                      every poll_pause seconds (0: without a
#                                      pause); after wait_limit seconds, says
#                                      so and exits 1
export LC_ALL=C.UTF-8
unset TMUX
wait_limit=${wait_limit:-20}
poll_pause=${poll_pause:-0}

start_session() {
  printf 'set -g status off\n' >"$2/tmux.conf"
  tmux -L "$socket" -f "$2/tmux.conf" new-session -d -x "$1" -y 25 "$3"
}
end_session() { tmux -L "$socket" kill-server >/dev/null 2>&1 || true; }
screen() { tmux -L "$socket" capture-pane -p 2>/dev/null; }
pane_pid() { tmux -L "$socket" list-panes -F '#{pane_pid}'; }
until_shown() {
  local deadline=$((SECONDS + wait_limit))
  until screen | head -n "${2:-25}" | grep -q "$1"; do
    ((SECONDS < deadline)) || { echo "$(basename "$0" .sh): no '$1' on the screen" >&2; exit 1; }
    [[ $poll_pause == 0 ]] || sleep "$poll_pause"
  done
}

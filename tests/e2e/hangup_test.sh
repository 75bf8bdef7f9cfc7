# The terminal going away under a program that no hangup signal reaches (it
# runs in a session of its own) ends the run as a hangup, status 129, rather
# than leaving it polling a dead terminal.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
cat >"$E2E_DIR/program.sh" <<SCRIPT
echo \$\$ >$(printf '%q' "$E2E_DIR/pid")
cd $(printf '%q' "$c")
exec $(printf '%q' "$ZV_BINARY") --drive C=$(printf '%q' "$c")
SCRIPT
cat >"$E2E_DIR/run.sh" <<SCRIPT
bash $(printf '%q' "$E2E_DIR/program.sh")
echo \$? >$(printf '%q' "$E2E_DIR/status")
SCRIPT

stop_program() {
  if [[ -f "$E2E_DIR/pid" ]]; then
    kill -KILL "$(cat "$E2E_DIR/pid")" 2>/dev/null || true
  fi
  e2e_cleanup
}
trap stop_program EXIT

start_session "setsid -w bash $(printf '%q' "$E2E_DIR/run.sh")"
wait_for_text "hit any other key to proceed."
e2e_tmux kill-server

poll_until test -f "$E2E_DIR/status" || fail "the run went on after its terminal had gone"
status=$(cat "$E2E_DIR/status")
[[ "$status" == 129 ]] || fail "exit status $status, expected 129"
echo "hangup: ok"

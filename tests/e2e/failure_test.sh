# A drive whose directory has gone when the scan reaches it: the run ends with
# the report of the failure after the last screen, exit status 1.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
d=$(drive D)
start_program "$c" --drive "C=$c" --drive "D=$d"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "  [√] D:"
rmdir "$d"
send_keys Enter
expect_exit 1
# The scan of C: stands on row 1, where the cursor was; the report follows.
expect_row 1 "C:\\"
[[ "$(row 2)" == "zvsetbmp: Disk not ready"* ]] || fail "row 2 is '$(row 2)', expected the report"
expect_row 3 "$E2E_PROMPT"
echo "failure: ok"

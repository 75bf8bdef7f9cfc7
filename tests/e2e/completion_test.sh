# The bash completion, as an interactive bash with bash-completion offers it:
# options (cut short too), free drive letters and directories after
# --drive, files after --dosbox-conf, in both forms of an option's value.
source "$(dirname "$0")/lib.sh" "$1"

helpers=/usr/share/bash-completion/bash_completion
[[ -f "$helpers" ]] || fail "bash-completion is not installed (make deps-test installs it)"
completion=$(realpath "$(dirname "$0")/../../dist/zvsetbmp.bash")

# The program on PATH as "zvsetbmp", and a directory to complete in.
mkdir -p "$E2E_DIR/bin" "$E2E_DIR/work/pictures" "$E2E_DIR/work/my pics" "$E2E_DIR/work/dos"
ln -s "$ZV_BINARY" "$E2E_DIR/bin/zvsetbmp"
touch "$E2E_DIR/work/dosbox.conf" "$E2E_DIR/work/picture.bmp"
cat >"$E2E_DIR/bashrc" <<RC
PS1='shell\$ '
PATH=$(printf '%q' "$E2E_DIR/bin"):\$PATH
source $(printf '%q' "$helpers")
source $(printf '%q' "$completion")
cd $(printf '%q' "$E2E_DIR/work")
RC
start_session "env HOME=$(printf '%q' "$E2E_DIR") bash --noprofile --rcfile $(printf '%q' "$E2E_DIR/bashrc") -i"
wait_for_text 'shell$'

# row_is N TEXT: whether row N shows TEXT, trailing blanks left out.
row_is() {
  [[ "$(row "$1")" == "$2" ]]
}

# What is typed, then the line as a Tab completes it.
cases=(
  "zvsetbmp --dr" "zvsetbmp --drive "
  "zvsetbmp --h" "zvsetbmp --help "
  "zvsetbmp --drive d" "zvsetbmp --drive D="
  "zvsetbmp --drive D=pi" "zvsetbmp --drive D=pictures/"
  "zvsetbmp --drive=e=pi" "zvsetbmp --drive=e=pictures/"
  "zvsetbmp --dri F=my" 'zvsetbmp --dri F=my\ pics/'
  "zvsetbmp --drive C=do" "zvsetbmp --drive C=dos/"
  "zvsetbmp --drive C=~/wo" "zvsetbmp --drive C=~/work/"
  "zvsetbmp --dosbox-conf dosb" "zvsetbmp --dosbox-conf dosbox.conf "
  "zvsetbmp --dosbox-c=dosb" "zvsetbmp --dosbox-c=dosbox.conf "
  "zvsetbmp --dosbox-conf pic" "zvsetbmp --dosbox-conf picture"
  "zvsetbmp --drive=c=. --drive c" "zvsetbmp --drive=c=. --drive c"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  send_keys C-u C-l
  poll_until row_is 1 'shell$' || fail "no fresh prompt before '${cases[i]}'"
  send_keys -l "${cases[i]}"
  send_keys Tab
  expected="shell\$ ${cases[i + 1]}"
  poll_until row_is 1 "${expected% }" || fail "'${cases[i]}' completed as '$(row 1)', expected '$expected'"
  # A trailing blank shows only as the cursor's column.
  [[ "$expected" != *" " ]] ||
    [[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x}')" == "${#expected}" ]] ||
    fail "'${cases[i]}' completed without the blank after it"
done

# Two Tabs list every letter still free, and every option.
send_keys C-u C-l
send_keys -l "zvsetbmp --drive C=. --drive "
send_keys Tab Tab
wait_for_text "Z="
listed=$(screen_text | sed -n '2,/^shell\$/p' | grep -v '^shell\$')
[[ "$listed" == *"D="* && "$listed" != *"C="* ]] || fail "C: is offered again, or D: is not: $listed"
send_keys C-u C-l
send_keys -l "zvsetbmp "
send_keys Tab
poll_until row_is 1 'shell$ zvsetbmp --' || fail "no option started: $(row 1)"
send_keys Tab Tab
wait_for_text "--version"
for option in --dosbox-conf --drive --help; do
  shows "$option" || fail "$option is not offered: $(screen_text)"
done
echo "completion: ok"

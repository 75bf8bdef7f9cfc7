# DOS's limits as DOSBox keeps them, over the same directories: images whose
# whole paths have 80, 81, 82 and 90 characters (the first two listed, and
# the only ones DOSBox opens); a deep start directory with a long Windows
# directory, whose command line for the randomiser reaches DOS's 126
# characters and no more; device names typed as file names make no file.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox.sh"

c=$(drive C)
out=$(drive Y)

# C:\ and eight directories of eight letters: 74 characters.
deep="$c/LEVELAA1/LEVELAA2/LEVELAA3/LEVELAA4/LEVELAA5/LEVELAA6/LEVELAA7/LEVELAA8"
dos_deep='C:\LEVELAA1\LEVELAA2\LEVELAA3\LEVELAA4\LEVELAA5\LEVELAA6\LEVELAA7\LEVELAA8'
mkdir -p "$deep/LEVELAA9" "$c/ZARVONEL"
declare -A images=(
  [80]="$dos_deep\\X.BMP" [81]="$dos_deep\\XY.BMP" [82]="$dos_deep\\XYZ.BMP"
  [90]="$dos_deep\\LEVELAA9\\XY.BMP"
)
for length in "${!images[@]}"; do
  path=${images[$length]}
  ((${#path} == length)) || fail "the path for $length has ${#path} characters"
  host="$c/$(printf '%s' "${path#C:\\}" | tr '\\' '/')"
  printf '%s' "$length" >"$host"
done

start_program "$c/ZARVONEL" --drive "C=$c"
pass_the_pickers
wait_for_text "Filename: C:\\ZARVONEL\\WALPAPER.DAT"
send_keys Enter
wait_for_text "Do you want to generate a batch file"
send_keys n
expect_exit 0
mapfile -t listed < <(tr -d '\r' <"$c/ZARVONEL/WALPAPER.DAT")
[[ "${listed[*]}" == "${images[80]} ${images[81]}" ]] || fail "WALPAPER.DAT lists: ${listed[*]}"

commands=()
for length in 80 81 82 90; do
  commands+=("TYPE ${images[$length]} > Y:\\L$length.TXT")
done
run_dosbox C="$c" Y="$out" -- "${commands[@]}" || fail "dosbox did not run"
for length in 80 81 82 90; do
  opened=$(cat "$out/L$length.TXT" 2>/dev/null)
  if ((length <= 81)); then
    [[ "$opened" == "$length" ]] || fail "DOSBox did not open the listed $length-character path"
  else
    [[ "$opened" != "$length" ]] || fail "DOSBox opened the $length-character path, which is not listed"
  fi
done

# Started six directories deep, where the randomiser lies; the Windows
# directories are six levels deep (55 characters) and five and a bit (51).
start="$c/ZVFILES1/ZVFILES2/ZVFILES3/ZVFILES4/ZVFILES5/ZVFILES6"
dos_start='C:\ZVFILES1\ZVFILES2\ZVFILES3\ZVFILES4\ZVFILES5\ZVFILES6'
windows_long='C:\WINAPPS1\WINAPPS2\WINAPPS3\WINAPPS4\WINAPPS5\WINDOWS'
windows='C:\WINAPPS1\WINAPPS2\WINAPPS3\WINAPPS4\WINAPPS5\WIN'
mkdir -p "$start" "$c/DOS" "$c/PICS" "$c/WINAPPS1/WINAPPS2/WINAPPS3/WINAPPS4/WINAPPS5/WINDOWS" \
  "$c/WINAPPS1/WINAPPS2/WINAPPS3/WINAPPS4/WINAPPS5/WIN"
write_tail_recorder "$start/ZARVONEL.EXE" 'Y:\TAIL.TXT'
before=$(find "$c" | sort)

start_afresh "$start" --drive "C=$c"
pass_the_pickers
wait_for_text "ZVFILES6\\WALPAPER.DAT"
for name in 'C:\PICS\CON.DAT' 'C:\PICS\NUL'; do
  replace_text "$name"
  wait_for_text "ERROR: PATH NOT FOUND."
  send_keys y
  wait_for_text "ZVFILES6\\WALPAPER.DAT"
done
send_keys Enter
wait_for_text "Do you want to generate a batch file"
send_keys y
wait_for_text "Filename: C:\\DOS\\ZV.BAT"
replace_text 'C:\DOS\AUX.BAT'
wait_for_text "ERROR: PATH NOT FOUND."
send_keys y
wait_for_text "Filename: C:\\DOS\\ZV.BAT"
send_keys Enter
wait_for_text "Pathname: C:\\WINDOWS"
replace_text "$windows_long"
wait_for_text "ERROR: COMMAND LINE TOO LONG."
wait_for_text "of 130 characters, but DOS passes a program no more than 126 of them, and"
send_keys x
wait_for_text "Pathname: C:\\WINDOWS"
replace_text "$windows"
wait_for_text "Pathname: $dos_start"
send_keys Enter
wait_for_text "PRESS ANY KEY TO CONTINUE"
send_keys x
expect_exit 0
for name in CON.DAT NUL; do
  [[ ! -e "$c/PICS/$name" ]] || fail "the typed C:\\PICS\\$name made a host file"
done
[[ ! -e "$c/DOS/AUX.BAT" ]] || fail "the typed C:\\DOS\\AUX.BAT made a host file"

tail=" -R$dos_start\\WALPAPER.DAT -P$windows"
((${#tail} == 126)) || fail "the expected tail has ${#tail} characters"
run_dosbox C="$c" Y="$out" -- 'CD \PICS' 'CALL C:\DOS\ZV.BAT' 'ECHO X>C:\PICS\CON.DAT' \
  'ECHO X>C:\PICS\NUL' || fail "dosbox did not run"
[[ "$(cat "$out/TAIL.TXT" 2>/dev/null)" == "$tail" ]] ||
  fail "the randomiser got the command tail '$(cat "$out/TAIL.TXT" 2>/dev/null)'"
for name in CON.DAT NUL; do
  [[ ! -e "$c/PICS/$name" ]] || fail "DOSBox made a file of C:\\PICS\\$name: it is no device there"
done
echo "dosbox limits: ok"

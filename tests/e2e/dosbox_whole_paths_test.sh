# Names typed relative to the start directory (the random-pick file, the
# Windows and the randomiser's directory) go into ZV.BAT as whole paths: in
# DOSBox, ZV.BAT called from another directory runs the randomiser (a
# stand-in that records its command tail) with options that name them whole,
# "%" in a name included.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox.sh"

c=$(drive C)
out=$(drive Y)
mkdir -p "$c/ZARVONEL" "$c/WINDOWS" "$c/DOS" "$c/PICS" "$c/OTHER" "$c/100%"
write_tail_recorder "$c/ZARVONEL/ZARVONEL.EXE" 'Y:\TAIL.TXT'
echo image >"$c/PICS/SUNSET.BMP"

start_program "$c/ZARVONEL" --drive "C=$c"
pass_the_pickers
wait_for_text "Filename: C:\\ZARVONEL\\WALPAPER.DAT"
replace_text '..\100%\PICKS.DAT'
wait_for_text "Do you want to generate a batch file"
send_keys y
wait_for_text "Filename: C:\\DOS\\ZV.BAT"
send_keys Enter
wait_for_text "Pathname: C:\\WINDOWS"
replace_text '..\WINDOWS'
wait_for_text "Pathname: C:\\ZARVONEL"
replace_text '.'
wait_for_text "PRESS ANY KEY TO CONTINUE"
send_keys x
expect_exit 0

run_dosbox C="$c" Y="$out" -- 'CD \OTHER' 'CALL C:\DOS\ZV.BAT' || fail "dosbox did not run"
[[ "$(cat "$out/TAIL.TXT" 2>/dev/null)" == ' -RC:\100%\PICKS.DAT -PC:\WINDOWS' ]] ||
  fail "the randomiser got the command tail '$(cat "$out/TAIL.TXT" 2>/dev/null)'; ZV.BAT: $(cat "$c/DOS/ZV.BAT")"
echo "dosbox whole paths: ok"

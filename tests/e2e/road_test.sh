# The whole run, started in C:\ZARVONEL, with every requester taken as
# proposed: the random-pick file and the batch file byte for byte, and the
# completion screen left standing after the run.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
d=$(drive D)
mkdir -p "$c/ZARVONEL" "$c/WINDOWS" "$c/DOS" "$d/ART"
echo randomiser >"$c/ZARVONEL/ZARVONEL.EXE"
for image in "$c/WINDOWS/CARS.BMP" "$c/WINDOWS/ARCHES.BMP" "$c/TOP.BMP" "$d/ART/SUNSET.BMP"; do
  echo image >"$image"
done

frame=$(printf '═%.0s' {1..34})
completion=(
  "                     ╔${frame}╗"
  "                     ║  BATCH FILE CREATION COMPLETED   ║"
  "                     ╚${frame}╝"
  ""
  "     The batch file has been written to: C:\\DOS\\ZV.BAT"
  "     To start Windows with your wallpaper choices, just call up this batch file."
  "First, Zarvonel will randomize your wallpaper, then Windows will start up right"
  "after it, using one of the Wallpaper choices that you just selected.  If it was"
  "placed in your DOS directory, as the program preferrs to do, then you can just"
  "type ZV from anywhere in the system to start Windows with random wallpaper."
  "     Advanced users, take note that the batch file can be easily modified.  If"
  "you are calling Windows from your AUTOEXEC.BAT, then you can either replace the"
  "line where it says WIN with a line that calls this batch file; that way, every"
  "time you boot the computer you'll have different wallpaper.  You can also create"
  "several batch files, which call up Zarvonel with different choice files.  For"
  "instance, you could have SFWIN.BAT, which would tell it to use a choice file"
  "which held only Science-Fiction images.  Also, initialed batch files could call"
  "up Windows with individual preferences.  Just name the files something like"
  "JQBWIN.BAT (for someone with the initials JQB), using the person's initials for"
  "the first three letters of filename."
  ""
  "$E2E_PROMPT"
)

start_program "$c/ZARVONEL" --drive "C=$c" --drive "D=$d"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
send_keys Enter
wait_for_text "Please select which BMPs"
expect_rows 2 "> [√] C:\\TOP.BMP" "  [√] C:\\WINDOWS\\ARCHES.BMP" "  [√] C:\\WINDOWS\\CARS.BMP" \
  "  [√] D:\\ART\\SUNSET.BMP" ""
# Untick C:\WINDOWS\ARCHES.BMP.
send_keys Down Space
wait_for_text "> [ ] C:\\WINDOWS\\ARCHES.BMP"
send_keys Enter

wait_for_text "Filename: C:\\ZARVONEL\\WALPAPER.DAT"
send_keys Enter
wait_for_text "done."
accept_the_batch_defaults "C:\\ZARVONEL"

expect_exit 0
expect_rows 3 "${completion[@]}"

expected_pick=$'C:\\TOP.BMP\r\nC:\\WINDOWS\\CARS.BMP\r\nD:\\ART\\SUNSET.BMP\r\n'
expected_batch=$'@C:\\ZARVONEL\\ZARVONEL -RC:\\ZARVONEL\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n'
cmp <(printf '%s' "$expected_pick") "$c/ZARVONEL/WALPAPER.DAT" ||
  fail "WALPAPER.DAT: $(od -c "$c/ZARVONEL/WALPAPER.DAT")"
cmp <(printf '%s' "$expected_batch") "$c/DOS/ZV.BAT" || fail "ZV.BAT: $(od -c "$c/DOS/ZV.BAT")"
# The Windows probe is cleared away; the one in the randomiser's directory stays.
[[ ! -e "$c/WINDOWS/PATHFIND.TST" ]] || fail "PATHFIND.TST left in C:\\WINDOWS"
[[ -f "$c/ZARVONEL/PATHFIND.TST" ]] || fail "no PATHFIND.TST in C:\\ZARVONEL"
echo "road: ok"

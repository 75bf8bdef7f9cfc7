# A whole run over host names DOS cannot hold as they are, started in a
# directory with a long name that holds the randomiser; then DOSBox over the
# same directory as C: opens every path of WALPAPER.DAT, each the image it
# stands for, and runs ZV.BAT, whose randomiser (a stand-in that records its
# command tail) gets the options that name them.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox.sh"

c=$(drive C)
out=$(drive Y)
mkdir -p "$c/Zarvonel Files" "$c/WINDOWS" "$c/DOS" "$c/My Pictures" "$c/long directory name/deeper one"
write_tail_recorder "$c/Zarvonel Files/ZARVONEL.EXE" 'Y:\TAIL.TXT'
# Images DOS opens by the names it shows, each holding its own host path.
shown=(
  "My Pictures/Sunset At The Beach.bmp"
  "My Pictures/Sunset At The Lake.bmp"
  "My Pictures/SunsetAtNoon.bmp"
  "My Pictures/photo.bmp"
  "My Pictures/PHOTO.BMP"
  "My Pictures/archive.v1.2.bmp"
  "My Pictures/.hidden.bmp"
  "long directory name/deeper one/Image file.bmp"
  "WINDOWS/Cars.bmp"
)
# Names DOSBox shows but DOS does not open (or the program refuses).
unseen=("My Pictures/caf"$'\xc3\xa9'".bmp" "My Pictures/a,b.bmp" "My Pictures/a+b.bmp"
  "My Pictures/con.bmp")
for image in "${shown[@]}" "${unseen[@]}"; do
  printf '%s' "$image" >"$c/$image"
done

start_program "$c/Zarvonel Files" --drive "C=$c"
pass_the_pickers
wait_for_text "Filename: C:\\ZARVON~1\\WALPAPER.DAT"
send_keys Enter
accept_the_batch_defaults "C:\\ZARVON~1"
expect_exit 0

expected_batch=$'@C:\\ZARVON~1\\ZARVONEL -RC:\\ZARVON~1\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n'
cmp <(printf '%s' "$expected_batch") "$c/DOS/ZV.BAT" || fail "ZV.BAT: $(od -c "$c/DOS/ZV.BAT")"
mapfile -t lines < <(tr -d '\r' <"$c/Zarvonel Files/WALPAPER.DAT")
((${#lines[@]} == ${#shown[@]})) || fail "WALPAPER.DAT lists ${#lines[@]} images: ${lines[*]}"

commands=()
for i in "${!lines[@]}"; do
  commands+=("TYPE ${lines[i]} > Y:\\IMAGE$i.TXT")
done
commands+=("CALL C:\\DOS\\ZV.BAT")
run_dosbox C="$c" Y="$out" -- "${commands[@]}" || fail "dosbox did not run"

opened=()
for i in "${!lines[@]}"; do
  [[ -f "$out/IMAGE$i.TXT" ]] || fail "DOSBox wrote nothing for ${lines[i]}"
  opened+=("$(cat "$out/IMAGE$i.TXT")")
done
printf '%s\n' "${shown[@]}" | sort >"$E2E_DIR/shown"
printf '%s\n' "${opened[@]}" | sort >"$E2E_DIR/opened"
diff "$E2E_DIR/shown" "$E2E_DIR/opened" >&2 ||
  fail "the paths of WALPAPER.DAT (${lines[*]}) opened other files in DOSBox"
[[ "$(cat "$out/TAIL.TXT" 2>/dev/null)" == ' -RC:\ZARVON~1\WALPAPER.DAT -PC:\WINDOWS' ]] ||
  fail "the randomiser got the command tail '$(cat "$out/TAIL.TXT" 2>/dev/null)'"
echo "dosbox names: ok"

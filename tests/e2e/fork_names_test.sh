# A whole run with the names of DOSBox Staging and of DOSBox-X (--dosbox),
# then that emulator, built from its source, opens every path of
# WALPAPER.DAT: each the image it stands for, each once. The emulators come
# from ZV_DOSBOX_STAGING and ZV_DOSBOX_X (their binaries; see
# tests/emulators/README.md); without either, or without nasm, it is skipped.
source "$(dirname "$0")/lib.sh" "$1"

forks=()
[[ -n "${ZV_DOSBOX_STAGING:-}" ]] && forks+=("staging=$ZV_DOSBOX_STAGING")
[[ -n "${ZV_DOSBOX_X:-}" ]] && forks+=("x=$ZV_DOSBOX_X")
if ((${#forks[@]} == 0)) || ! command -v nasm >/dev/null; then
  echo "fork names: skipped (no ZV_DOSBOX_STAGING or ZV_DOSBOX_X, or no nasm)"
  exit 77
fi
nasm -f bin -o "$E2E_DIR/OPENLIST.COM" "$(dirname "$0")/../emulators/openlist.asm"

# run_fork KIND BINARY C_DIR O_DIR: runs OPENLIST.COM from O: over C:.
run_fork() {
  local kind=$1 binary=$2 work
  work=$(mktemp -d "$E2E_DIR/fork-XXXXXX")
  cp "$E2E_DIR/OPENLIST.COM" "$4/"
  local mounts=("mount c \"$3\"" "mount o \"$4\"" 'o:\openlist.com')
  if [[ "$kind" == staging ]]; then
    local arguments=()
    for line in "${mounts[@]}" exit; do arguments+=(-c "$line"); done
    HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 2 60 "$binary" \
      --noprimaryconf --nolocalconf --set texture_renderer=software "${arguments[@]}" --exit \
      </dev/null >"$work/log" 2>&1
  else
    printf '[autoexec]\n%s\nexit\n' "$(printf '%s\n' "${mounts[@]}")" >"$work/run.conf"
    (cd "$work" && HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 2 60 \
      "$binary" -conf run.conf -nopromptfolder -fastlaunch -exit -nomenu </dev/null >log 2>&1)
  fi
}

for fork in "${forks[@]}"; do
  kind=${fork%%=*}
  c="$E2E_DIR/$kind/c"
  out="$E2E_DIR/$kind/o"
  mkdir -p "$c/My Pictures" "$out"
  # Images that emulator opens by the names it shows, each holding its host path.
  shown=("x.bmp" "Long Name Image.bmp" "caf"$'\xc3\xa9'".bmp" "My Pictures/deep one.bmp")
  if [[ "$kind" == staging ]]; then
    unseen=("a;b.bmp" ".hidden.bmp")
  else
    shown+=("a;b.bmp" ".hidden.bmp")
    unseen=("tab"$'\t'"name.bmp" $'\xe9t\xe9.bmp')
  fi
  for image in "${shown[@]}" "${unseen[@]}"; do
    printf '%s' "$image" >"$c/$image"
  done

  start_afresh "$c" --dosbox="$kind" --drive "C=$c"
  pass_the_pickers
  wait_for_text "Filename: C:\\WALPAPER.DAT"
  send_keys Enter
  wait_for_text "Do you want to generate a batch file"
  send_keys n
  expect_exit 0

  run_fork "$kind" "${fork#*=}" "$c" "$out" || fail "$kind did not run"
  [[ -f "$out/OPENED.TXT" ]] || fail "$kind opened nothing of $(cat "$c/WALPAPER.DAT")"
  printf '%s\n' "${shown[@]}" | sort >"$E2E_DIR/shown"
  tr -d '\r' <"$out/OPENED.TXT" | sort >"$E2E_DIR/opened"
  diff "$E2E_DIR/shown" "$E2E_DIR/opened" >&2 ||
    fail "in $kind the paths of WALPAPER.DAT ($(tr -d '\r' <"$c/WALPAPER.DAT" | tr '\n' ' ')) opened other files"
done
echo "fork names: ok"

# Runs DOSBox headless over host directories. Source it; it needs no terminal,
# and ends the test at once where dosbox is not installed.
#
#   run_dosbox C=DIR [D=DIR2 ...] -- COMMAND...
#
# mounts each DIR as its drive, makes the first one current, runs the DOS
# commands in order and ends DOSBox. Commands capture what they print by
# redirecting it into a file on a mounted drive ("DIR /B > D:\OUT.TXT").
# DOSBox's own messages go to stderr when it fails. Bounded by $DOSBOX_TIMEOUT
# seconds.
#
#   write_tail_recorder FILE DOSPATH
#
# writes a tiny DOS program (a .COM image; DOS runs it under any name, such
# as ZARVONEL.EXE) that writes its command tail, exactly as DOS passes it,
# into DOSPATH (at most 8.3 names, such as "D:\TAIL.TXT").

DOSBOX_TIMEOUT=${DOSBOX_TIMEOUT:-30}

if ! command -v dosbox >/dev/null; then
  echo "FAIL: dosbox is not installed (make deps-test installs it)" >&2
  exit 1
fi

run_dosbox() {
  local work mounts="" first="" mount_arg letter
  work=$(mktemp -d "$E2E_DIR/dosbox-XXXXXX")
  while (($# > 0)) && [[ "$1" != "--" ]]; do
    mount_arg=$1
    shift
    letter=${mount_arg%%=*}
    [[ -n "$first" ]] || first=$letter
    mounts+="mount $letter \"${mount_arg#*=}\""$'\n'
  done
  shift
  {
    printf '[sdl]\noutput=surface\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n'
    printf '[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n'
    printf '[midi]\nmpu401=none\nmididevice=none\n'
    printf '[autoexec]\n%s%s:\n' "$mounts" "$first"
    printf '%s\n' "$@"
    printf 'exit\n'
  } >"$work/dosbox.conf"
  local status=0
  HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout -k 2 "$DOSBOX_TIMEOUT" dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 ||
    status=$?
  if ((status != 0)); then
    echo "dosbox ended with status $status:" >&2
    cat "$work/dosbox.log" >&2
  fi
  rm -rf "$work"
  return "$status"
}

write_tail_recorder() {
  local file=$1 target=$2
  # mov ah,3Ch; xor cx,cx; mov dx,name; int 21h; jc done  (create the file)
  # mov bx,ax; mov ah,40h; mov cl,[80h]; xor ch,ch; mov dx,81h; int 21h
  # mov ah,3Eh; int 21h                                   (write the tail, close)
  # done: mov ax,4C00h; int 21h; name: DOSPATH, 0
  printf '\xb4\x3c\x31\xc9\xba\x23\x01\xcd\x21\x72\x13\x89\xc3\xb4\x40\x8a\x0e\x80\x00' >"$file"
  printf '\x30\xed\xba\x81\x00\xcd\x21\xb4\x3e\xcd\x21\xb8\x00\x4c\xcd\x21%s\x00' "$target" >>"$file"
}

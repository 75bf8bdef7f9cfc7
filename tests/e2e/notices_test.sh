# The two notices: no drive ticked leads back to the help screen; a drive
# without images ends the run after the no-images screen.
source "$(dirname "$0")/lib.sh" "$1"

c=$(drive C)
mkdir -p "$c/EMPTY/DEEPER"
echo text >"$c/EMPTY/README.TXT"
frame=$(printf '═%.0s' {1..60})
no_images=(
  "        ╔${frame}╗"
  "        ║  Sorry, no BMPs were found on any of the selected drives.  ║"
  "        ╚${frame}╝"
  ""
  "     You may need to run this program again, and search different drives.  Try"
  "the drive where Windows is installed.  Windows comes with several BMPs that can"
  "be used as backdrops; you're likely to encounter some BMPs on that drive.  There"
  "is a very remote possibility that you simply have no BMP files; if somebody has"
  $'deleted `unnecessary\' files from your Windows directory, then this may be the'
  "case.  It's quite unlikely, but it's still a remote possibility.  If, after you"
  "have checked the rest of your system, you still can't find any BMPs, you may"
  "want to get ahold of some; they certainly enhance the Windows experience.  A few"
  "sources of BMPs are:"
  "     BULLETIN BOARD SYSTEMS.  Most Commercial and home-operated BBSs carry at"
  "least a few BMPs."
  "     CONVERSION PROGRAMS.  If you have a large stock of images in formats other"
  "than BMP, you may want to look into buying a Conversion Program so that you can"
  "change those images into Windows-readable form.  I recommend Handmade Software's"
  "IMAGE ALCHEMY, which reads and writes a variety of different graphic formats."
  "     USERS' GROUPS.  Many Users' Groups have a collection of images, and even if"
  "they don't, there are usually people in users' groups who do have images they'd"
  "be willing to share with you."
)

start_program "$c" --drive "C=$c"
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
send_keys Space Enter
wait_for_text "You need to select some drives to search for BMPs..."
box_row=$(screen_text | grep -nF "You need to select" | cut -d: -f1)
[[ "$box_row" == 11 ]] || fail "the no-drives notice's text stands on row $box_row, expected 11"
expect_colours 10 17 "38;5;63;48;5;19" "the notice's frame"

send_keys x
wait_for_text "hit any other key to proceed."
send_keys x
wait_for_text "> [√] C:"
send_keys Enter
expect_exit 0
expect_rows 1 "${no_images[@]}"
expect_row 23 ""
expect_row 24 "$E2E_PROMPT"
expect_colours 5 6 "38;5;248;48;5;16" "the no-images text"
echo "notices: ok"

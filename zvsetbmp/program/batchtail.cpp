/*
 * Builds the argument text the batch file passes to the randomiser and shows the notice for one
 * that is too long. The caller measures the text from RandomiserTail, shows the notice if needed
 * and asks for the Windows directory again.
 */
#include "zvsetbmp/program/batchtail.h"

#include <array>
#include <string_view>

#include "texttool/texttool.h"
#include "zvsetbmp/program/screentext.h"

namespace zvsetbmp {

// The added backslash makes a bare "C:" mean the root, not the drive's current directory; the
// result carries no final backslash.
std::string WholeDirectory(const platform::DosFiles& dos, const std::string& directory) {
  std::string path = dos.FullPath(directory + "\\");
  if (path.ends_with('\\')) {
    path.pop_back();
  }
  return path;
}

std::string RandomiserTail(const platform::DosFiles& dos, const std::string& pickFileName,
                           const std::string& windowsDir) {
  // The leading space counts towards the length: full paths of 14 and 10 characters give 3 + 14 +
  // 3 + 10 = 30.
  return " -R" + dos.FullPath(pickFileName) + " -P" + WholeDirectory(dos, windowsDir);
}

void ShowTailTooLong(platform::Console& console, std::size_t tailLength, std::size_t pickLength) {
  ClearAndDrawBox(console, 5, "ERROR: COMMAND LINE TOO LONG.");
  console.SetColour(15, 0);
  console.PrintLine();
  console.PrintLine(
      "     With this Windows path, the batch file would give Zarvonel a command line");
  console.PrintLine("of " + std::to_string(tailLength) +
                    " characters, but DOS passes a program no more than 126 of them, and");
  console.PrintLine("Zarvonel would get the Windows path cut short.  The name of your choice file");
  console.PrintLine("takes " + std::to_string(pickLength) +
                    " of them; please enter a shorter Windows path.");
  console.PrintLine();
  texttool::CentreText(console, "PRESS ANY KEY TO CONTINUE");
  // Waits because the caller's next requester clears the screen.
  texttool::WaitKey(console);
}

}  // namespace zvsetbmp

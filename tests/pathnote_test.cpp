/*
 * Checks the exact text PathNote returns for a table of DOSBox paths, batch files and Windows
 * directories. Each row is one call, and the expected sentence grows or shrinks with whichever of
 * the two directories the path lacks.
 */
#include "zvsetbmp/commandline/pathnote.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The note says what DOSBox's PATH lacks, how to run the batch file and the
// line to add; nothing when both directories are on it.
TEST(PathNoteTest, NamesWhatThePathLacks) {
  struct Case {
    std::string path;
    // The directory looked for on the path is the one holding this file, and the note gives the
    // command without its .BAT ending.
    std::string batchFile;
    std::string windowsDir;
    std::optional<std::string> note;
  };
  const std::string start = "the PATH that my.conf leaves DOSBox with (";
  const std::vector<Case> cases = {
      {"Z:\\", "C:\\ZARVONEL\\ZV.BAT", "C:\\WINDOWS",
       start + "Z:\\) lacks C:\\ZARVONEL and C:\\WINDOWS: in DOSBox, ZV typed elsewhere is an "
               "\"Illegal command\"; run the batch file as C:\\ZARVONEL\\ZV. Its WIN line does "
               "not start Windows. To have both, add this line to the end of its [autoexec] "
               "section: PATH %PATH%;C:\\ZARVONEL;C:\\WINDOWS"},
      {"Z:\\;c:\\windows\\", "C:\\DOS\\ZV.BAT", "C:\\WINDOWS",
       start + "Z:\\;c:\\windows\\) lacks C:\\DOS: in DOSBox, ZV typed elsewhere is an "
               "\"Illegal command\"; run the batch file as C:\\DOS\\ZV. To have both, add this "
               "line to the end of its [autoexec] section: PATH %PATH%;C:\\DOS"},
      {"Z:\\;C:\\DOS", "C:\\DOS\\ZV.BAT", "D:\\WIN",
       start + "Z:\\;C:\\DOS) lacks D:\\WIN: In DOSBox, the batch file's WIN line does not "
               "start Windows. To have both, add this line to the end of its [autoexec] "
               "section: PATH %PATH%;D:\\WIN"},
      {"", "C:\\ZV.BAT", "C:",
       start + "none) lacks C:\\: in DOSBox, ZV typed elsewhere is an "
               "\"Illegal command\"; run the batch file as C:\\ZV. Its "
               "WIN line does not start Windows. To have both, add this "
               "line to the end of its [autoexec] section: PATH "
               "%PATH%;C:\\"},
      {"Z:\\;C:\\DOS;C:\\WINDOWS", "C:\\DOS\\ZV.BAT", "C:\\WINDOWS", std::nullopt},
      {"C:\\;Z:\\", "C:\\ZV.BAT", "C:", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zvsetbmp::PathNote("my.conf", c.path, c.batchFile, c.windowsDir), c.note) << c.path;
  }
}

}  // namespace

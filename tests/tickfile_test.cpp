/*
 * Checks how a file of picked image paths becomes ticks on a list of entries. PickFilePaths cuts
 * the text into paths, TicksOf sets them against a StringList and gives one Truth per entry, and
 * ReadDosFile fetches a file's bytes by DOS path.
 */
#include "zvsetbmp/program/tickfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/doserror.h"
#include "tests/tempdrives.h"

namespace {

using zvsetbmp::kFalse;
using zvsetbmp::kTrue;
using zvsetbmp::Truth;

TEST(TickFile, ReadsOnePathALine) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> paths;
  };
  const std::vector<Case> cases = {
      {"CR LF, as the save step writes", "C:\\A.BMP\r\nC:\\B.BMP\r\n", {"C:\\A.BMP", "C:\\B.BMP"}},
      {"LF, and no line end at the end", "C:\\A.BMP\nC:\\B.BMP", {"C:\\A.BMP", "C:\\B.BMP"}},
      {"blanks at a line's end, empty lines",
       "C:\\A.BMP  \r\n\r\n \nC:\\B C.BMP\t\n",
       {"C:\\A.BMP", "C:\\B C.BMP"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zvsetbmp::PickFilePaths(c.text), c.paths) << c.what;
  }
}

// A file written by hand or on another machine: other case, a path whose
// image is gone, one listed twice.
TEST(TickFile, TicksTheEntriesItNamesAsDosComparesPaths) {
  zvsetbmp::StringList list;
  // The bounds 0 and 3 are both entries, so the list holds four and TicksOf must return four
  // values.
  zvsetbmp::CreateList(list, 0, 3);
  list[0] = "C:\\PHOTOS\\SUNSET~1.BMP";
  list[1] = "C:\\PHOTOS\\SUNSET~2.BMP";
  list[2] = "D:\\CATS\\GRUMPY~1.BMP";
  list[3] = "D:\\CATS\\TOM.BMP";
  // Entry 1 is named in other case and entry 3 twice, which must still give one plain tick;
  // GONE.BMP matches no entry and is passed over.
  const std::vector<std::string> paths = zvsetbmp::PickFilePaths(
      "c:\\photos\\Sunset~2.bmp\r\nD:\\CATS\\GONE.BMP\r\nd:\\cats\\tom.BMP\r\nD:\\CATS\\TOM."
      "BMP\r\n");
  EXPECT_EQ(zvsetbmp::TicksOf(list, paths), (std::vector<Truth>{kFalse, kTrue, kFalse, kTrue}));
  EXPECT_EQ(zvsetbmp::TicksOf(list, {}), std::vector<Truth>(4, kFalse));
}

TEST(TickFile, ReadsADosFileWhole) {
  testing_support::TempDrives drives("C");
  // Longer than 65,535 bytes, so a read that stopped at a 16-bit length would come back short.
  const std::string content(200000, 'x');
  drives.MakeFile('C', "ZARVONEL/walpaper.dat", content);
  auto dos = drives.Dos('C', "ZARVONEL");
  EXPECT_EQ(zvsetbmp::ReadDosFile(*dos, "C:\\ZARVONEL\\WALPAPER.DAT"), content);
  EXPECT_THROW(zvsetbmp::ReadDosFile(*dos, "C:\\ZARVONEL\\NONE.DAT"), platform::DosError);
}

}  // namespace

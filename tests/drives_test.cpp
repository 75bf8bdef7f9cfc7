/*
 * Checks that FindDrives lists the usable drives from C: upwards and leaves the last one found
 * current. A table of drive letters covers gaps, a single drive, floppies and the end of the
 * alphabet, and a separate test takes a drive's directory away before the search.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/program/scan.h"

namespace {

struct DrivesCase {
  const char* name;
  std::string letters;
  std::vector<std::string> found;
};

// GoogleTest finds this by argument type and prints the case name instead of raw bytes.
void PrintTo(const DrivesCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDrivesTest : public testing::TestWithParam<DrivesCase> {};

TEST_P(FindDrivesTest, ListsDrivesFromCAndLeavesTheHighestCurrent) {
  const DrivesCase& c = GetParam();
  testing_support::TempDrives drives(c.letters);
  // Starts on the first letter given, so the case "ABC" begins on A:, which must still stay out of
  // the list.
  auto dos = drives.Dos(c.letters.front());
  testing_support::FakeConsole screen;
  zvsetbmp::ProgramState state(screen.console, *dos);
  // Set beforehand so that the check for kFalse below shows FindDrives clearing it, not merely a
  // starting value.
  state.ErrFlag = zvsetbmp::kTrue;

  zvsetbmp::FindDrives(state, state.DriveList);

  EXPECT_EQ(state.DriveList.Elements, c.found);
  EXPECT_EQ(state.DriveList.Lower, 0);
  EXPECT_EQ(state.ErrFlag, zvsetbmp::kFalse);
  // For "CDF" this expects "F:\"; callers that need their old drive have to change back
  // themselves.
  EXPECT_EQ(dos->CurrentDirectory(), c.found.back() + "\\");
}

INSTANTIATE_TEST_SUITE_P(Tables, FindDrivesTest,
                         testing::Values(DrivesCase{"GapAtE", "CDF", {"C:", "D:", "F:"}},
                                         DrivesCase{"OnlyC", "C", {"C:"}},
                                         DrivesCase{"FloppiesNeverTried", "ABC", {"C:"}},
                                         DrivesCase{"UpToZ", "CYZ", {"C:", "Y:", "Z:"}}),
                         [](const testing::TestParamInfo<DrivesCase>& param) {
                           return std::string(param.param.name);
                         });

// A drive whose medium is missing is accepted as current all the same.
TEST(FindDrives, ListsADriveThatCannotBeRead) {
  testing_support::TempDrives drives("CD");
  auto dos = drives.Dos('C');
  // Removed after the DosFiles is made, so D: is known as a drive but has nothing behind it.
  std::filesystem::remove_all(drives.Drive('D'));
  testing_support::FakeConsole screen;
  zvsetbmp::ProgramState state(screen.console, *dos);

  zvsetbmp::FindDrives(state, state.DriveList);

  EXPECT_EQ(state.DriveList.Elements, (std::vector<std::string>{"C:", "D:"}));
}

}  // namespace

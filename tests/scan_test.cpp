#include "zvsetbmp/program/scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/doscheck.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/program/shorten.h"

namespace {

using testing_support::kEscKey;

// A drive C: to build a tree on, and a scan of it with row 1 and the image
// list's upper bound noted each time the scan polls the keyboard (as it
// enters a directory).
class ScanTest : public testing::Test {
 protected:
  void Start() {
    dos_ = drives_.Dos('C');
    state_ = std::make_unique<zvsetbmp::ProgramState>(screen_.console, *dos_);
    screen_.console.SetColour(0, 15);
    screen_.keys.beforeRead = [this] {
      rowsSeen_.push_back(screen_.Row(1));
      uppersSeen_.push_back(state_->BmpList.Upper());
    };
  }
  void Scan() {
    if (!state_) {
      Start();
    }
    zvsetbmp::ScanForBmps(*state_, "\\");
  }
  void File(const std::string& relative) { drives_.MakeFile('C', relative); }
  void Dir(const std::string& relative) { drives_.MakeDir('C', relative); }

  std::vector<std::string> Found() const {
    return {state_->BmpList.Elements.begin(), state_->BmpList.Elements.begin() + state_->BmpCount};
  }

  testing_support::TempDrives drives_{"C"};
  testing_support::FakeConsole screen_{testing_support::Typing::WhenWaited};
  std::unique_ptr<platform::DosFiles> dos_;
  std::unique_ptr<zvsetbmp::ProgramState> state_;
  std::vector<std::string> rowsSeen_;
  std::vector<std::int32_t> uppersSeen_;
};

// Sorted, the root holds ARCHES~1.BMP (the hidden file .ARCHES.BMP),
// GAMES~1 (the hidden directory .GAMES), README.TXT and WINDOWS; WINDOWS holds
// CARS.BMP, SYSTEM and TILES.BMP.
TEST_F(ScanTest, WalksDepthFirstWithEachDirectorysOwnImagesFirst) {
  File("WINDOWS/SYSTEM/LOGO.BMP");
  File("WINDOWS/CARS.BMP");
  File("WINDOWS/TILES.BMP");
  File(".ARCHES.BMP");
  File(".GAMES/SHOT.BMP");
  File("README.TXT");

  Scan();

  EXPECT_EQ(Found(), (std::vector<std::string>{
                         "C:\\ARCHES~1.BMP",
                         "C:\\GAMES~1\\SHOT.BMP",
                         "C:\\WINDOWS\\CARS.BMP",
                         "C:\\WINDOWS\\TILES.BMP",
                         "C:\\WINDOWS\\SYSTEM\\LOGO.BMP",
                     }));
  EXPECT_EQ(state_->BmpCount, 5);
  EXPECT_EQ(state_->BmpList.Lower, 0);
  EXPECT_EQ(state_->BmpList.Upper(), 4);
  EXPECT_EQ(state_->EscFlag, zvsetbmp::kFalse);
  EXPECT_EQ(dos_->CurrentDirectory(), "C:\\");

  // Polled on entering each directory: row 1 still shows the one before.
  EXPECT_EQ(rowsSeen_, (std::vector<std::string>{"", "C:\\", "C:\\GAMES~1", "C:\\WINDOWS"}));
  EXPECT_EQ(uppersSeen_, (std::vector<std::int32_t>{0, 0, 1, 3}));
  EXPECT_EQ(screen_.Row(1), "C:\\WINDOWS\\SYSTEM");

  // Each image's directory as the scan found it, one for the images of one.
  const std::vector<std::string> directories = {"", ".GAMES", "WINDOWS", "WINDOWS",
                                                "WINDOWS/SYSTEM"};
  ASSERT_EQ(state_->BmpDirectories.size(), directories.size());
  for (std::size_t i = 0; i < directories.size(); ++i) {
    SCOPED_TRACE(directories[i]);
    const auto& found = state_->BmpDirectories[i];
    ASSERT_TRUE(found);
    EXPECT_EQ(found->belowRoot, directories[i]);
    struct stat directory {};
    ASSERT_EQ(stat((drives_.Drive('C') / directories[i]).c_str(), &directory), 0);
    EXPECT_EQ(found->identity, (platform::HostIdentity{directory.st_dev, directory.st_ino}));
  }
  EXPECT_EQ(state_->BmpDirectories[2], state_->BmpDirectories[3]) << "shared";
}

TEST_F(ScanTest, ProgressLineIsBlackOnWhiteToColumnSeventy) {
  Dir("AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HHHHHHHH");
  Dir("Z");

  Scan();

  // The deep directory (74 characters) was shown shortened, its drive, first
  // directory and end kept; the short one that followed blanked it out.
  ASSERT_EQ(rowsSeen_.size(), 10u);
  EXPECT_EQ(rowsSeen_[9], "C:\\AAAAAAAA\\...\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHHHH");
  EXPECT_EQ(screen_.Row(1), "C:\\Z");
  for (int column : {1, 70}) {
    EXPECT_EQ(screen_.console.At(1, column).foreground, 0) << column;
    EXPECT_EQ(screen_.console.At(1, column).background, 7) << column;
  }
  EXPECT_EQ(screen_.console.At(1, 71).background, 0);
}

TEST_F(ScanTest, HiddenImagesAreListedAndSystemDirectoriesSkipped) {
  File(".HIDDEN.BMP");  // shows as HIDDEN~1.BMP
  File("PHOTO.BMP/INNER.BMP");
  // Links to a directory off the drive: system entries, never walked into.
  const auto outside = drives_.Root() / "OUTSIDE";
  std::filesystem::create_directory(outside);
  std::ofstream(outside / "LOST.BMP") << "";
  for (const char* link : {"LINKED", "LINKED.BMP"}) {
    std::filesystem::create_directory_symlink(outside, drives_.Drive('C') / link);
  }

  Scan();

  EXPECT_EQ(Found(), (std::vector<std::string>{"C:\\HIDDEN~1.BMP", "C:\\PHOTO.BMP\\INNER.BMP"}));
}

TEST_F(ScanTest, ListHoldsExactlyTheImagesAcrossGrowthSteps) {
  std::vector<std::string> expected;
  for (int i = 10; i < 35; ++i) {
    File("IMG" + std::to_string(i) + ".BMP");
    expected.push_back("C:\\IMG" + std::to_string(i) + ".BMP");
  }
  for (int i = 10; i < 22; ++i) {
    File("SUB/PIC" + std::to_string(i) + ".BMP");
    expected.push_back("C:\\SUB\\PIC" + std::to_string(i) + ".BMP");
  }

  Scan();

  EXPECT_EQ(state_->BmpList.Elements, expected);
  EXPECT_EQ(state_->BmpCount, 37);
}

struct EmptyDriveCase {
  const char* name;
  std::vector<std::string> before;
};

void PrintTo(const EmptyDriveCase& c, std::ostream* os) {
  *os << c.name;
}

class ScanEmptyDriveTest : public ScanTest, public testing::WithParamInterface<EmptyDriveCase> {};

TEST_P(ScanEmptyDriveTest, LeavesTheListAsItWas) {
  File("DOCS/README.TXT");
  Dir("EMPTY");
  Start();
  const auto& before = GetParam().before;
  zvsetbmp::CreateList(state_->BmpList, 0,
                       before.empty() ? 0 : static_cast<std::int32_t>(before.size()) - 1);
  for (std::size_t i = 0; i < before.size(); ++i) {
    state_->BmpList.Elements[i] = before[i];
  }
  state_->BmpCount = static_cast<std::int32_t>(before.size());

  Scan();

  EXPECT_EQ(state_->BmpCount, static_cast<std::int32_t>(before.size()));
  EXPECT_EQ(state_->BmpList.Elements, before.empty() ? std::vector<std::string>{""} : before);
}

INSTANTIATE_TEST_SUITE_P(Drives, ScanEmptyDriveTest,
                         testing::Values(EmptyDriveCase{"NothingFoundBefore", {}},
                                         EmptyDriveCase{"ImagesFromAnotherDrive",
                                                        {"D:\\A.BMP", "D:\\B.BMP"}}),
                         [](const testing::TestParamInfo<EmptyDriveCase>& param) {
                           return std::string(param.param.name);
                         });

// Directories in the order entered: C:\, C:\A, C:\B, C:\B\B1, C:\C, each
// with one image.
struct EscapeCase {
  int escAtDirectory;  // 0: ESC typed after every directory was entered
  std::int32_t found;
  std::string currentDirectory;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << "ESC at directory " << c.escAtDirectory;
}

class ScanEscapeTest : public ScanTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(ScanEscapeTest, EscStopsWhenTheNextDirectoryIsEntered) {
  for (const char* image : {"ROOT.BMP", "A/A.BMP", "B/B.BMP", "B/B1/B1.BMP", "C/C.BMP"}) {
    File(image);
  }
  const EscapeCase& c = GetParam();
  Start();
  const int dropped = c.escAtDirectory == 0 ? 5 : c.escAtDirectory - 1;
  for (int i = 0; i < dropped; ++i) {
    screen_.keys.TypeAhead("x");
  }
  screen_.keys.TypeAhead(kEscKey);

  Scan();

  const bool stopped = c.escAtDirectory != 0;
  EXPECT_EQ(state_->EscFlag, stopped ? zvsetbmp::kTrue : zvsetbmp::kFalse);
  EXPECT_EQ(state_->BmpCount, c.found);
  EXPECT_EQ(dos_->CurrentDirectory(), c.currentDirectory);
  // Other keys are read and dropped, one per directory; an ESC typed after
  // the last directory stays for the next screen.
  EXPECT_EQ(screen_.keys.Left(), stopped ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Directories, ScanEscapeTest,
                         testing::Values(EscapeCase{1, 0, "C:\\"}, EscapeCase{2, 1, "C:\\"},
                                         EscapeCase{3, 2, "C:\\"}, EscapeCase{4, 3, "C:\\B"},
                                         EscapeCase{5, 4, "C:\\"}, EscapeCase{0, 5, "C:\\"}));

TEST_F(ScanTest, UnreadableDriveEndsTheScanWithItsError) {
  File("A.BMP");
  Start();
  std::filesystem::remove_all(drives_.Drive('C'));
  EXPECT_EQ(testing_support::DosFailure([this] { Scan(); }), "Disk not ready @ C:\\");
}

}  // namespace

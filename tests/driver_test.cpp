/*
 * Drives RunProgram from its first screen to its last over temporary drives and a fake console,
 * with the keys queued beforehand. Before a key is read the console calls Record, which stores the
 * screen rows, the image list, the current directory and the view beside the screen, so screens
 * long gone by the end can still be checked. Tests queue keys, call Run, then look at the
 * snapshots and at the final console and state. A screen followed by no key read leaves no
 * snapshot and has to be read from the live console.
 */
#include "zvsetbmp/program/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/doscheck.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"

namespace {

using testing_support::kDown;
using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::kSpaceKey;

// Screen rows are compared as single DOS bytes, not UTF-8, so the tick is one char with code 251.
const std::string kTick(1, static_cast<char>(251));
const std::string kDrivesHeading = "Please select which drives you want to scan for BMP images.";
const std::string kImagesHeading =
    "Please select which BMPs you want to have in the random-pick file.";

// What the program showed and held while it asked for a key.
struct Snapshot {
  // Index 0 is screen row 1, so rows[10] is row 11.
  std::vector<std::string> rows;  // rows 1 to 25, trailing blanks removed
  std::vector<std::string> images;
  std::string currentDirectory;
  platform::BesideView beside;  // what the display is to show beside the screen
};

// Whole runs over drives C: and D:, started in C:\ZARVONEL. C: holds
// WINDOWS\CARS.BMP and WINDOWS\SYSTEM\LOGO.BMP, D: holds PICS\A.BMP. The
// scan enters C:\, C:\WINDOWS, C:\WINDOWS\SYSTEM, C:\ZARVONEL, D:\, D:\PICS.
class DriverTest : public testing::Test {
 protected:
  void SetUp() override {
    drives_.MakeFile('C', "ZARVONEL/ZARVONEL.EXE");
    // Gives D: a directory without images, so a run without AddImages scans both drives and finds
    // nothing.
    drives_.MakeDir('D', "EMPTY");
  }
  void AddImages() {
    drives_.MakeFile('C', "WINDOWS/CARS.BMP");
    drives_.MakeFile('C', "WINDOWS/SYSTEM/LOGO.BMP");
    drives_.MakeFile('D', "PICS/A.BMP");
  }

  // The order matters: the state is built on *dos_, and the hook calls Record, which reads both
  // state_ and dos_. Tests call this themselves when they must change the state or the drives
  // before the run.
  void Start() {
    dos_ = drives_.Dos('C', "ZARVONEL");
    state_ = std::make_unique<zvsetbmp::ProgramState>(screen_.console, *dos_);
    screen_.keys.beforeRead = [this] { Record(); };
  }
  int Run() {
    // Starts the program unless the test has already done so; a second Start would throw away what
    // the test put into the state.
    if (!state_) {
      Start();
    }
    return zvsetbmp::RunProgram(*state_);
  }
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      screen_.keys.Push(key);
    }
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      rows.push_back(screen_.Row(row));
    }
    return rows;
  }
  void Record() {
    std::vector<std::string> rows = Rows();
    // Skips a screen equal to the one before, so snapshots count changes of the screen and not key
    // reads. The rest of a snapshot therefore dates from the first key read on that screen.
    if (!snapshots_.empty() && snapshots_.back().rows == rows) {
      return;
    }
    // Copies just the first BmpCount elements: with no images the list still holds one empty
    // string, which would otherwise look like an image.
    const auto& elements = state_->BmpList.Elements;
    snapshots_.push_back({std::move(rows),
                          {elements.begin(), elements.begin() + state_->BmpCount},
                          dos_->CurrentDirectory(),
                          screen_.console.Beside()});
  }
  // The snapshots taken while row 1 read heading.
  std::vector<Snapshot> Showing(const std::string& heading) const {
    std::vector<Snapshot> found;
    for (const Snapshot& snapshot : snapshots_) {
      if (snapshot.rows[0] == heading) {
        found.push_back(snapshot);
      }
    }
    return found;
  }
  // Counts showings, not distinct screens: a help screen left and come back to counts twice,
  // because Record drops repeats only when they follow directly.
  int HelpScreensShown() const {
    int shown = 0;
    for (const Snapshot& snapshot : snapshots_) {
      shown += snapshot.rows[1].find("Version 1.2.") != std::string::npos ? 1 : 0;
    }
    return shown;
  }

  testing_support::TempDrives drives_{"CD"};
  testing_support::FakeConsole screen_{testing_support::Typing::WhenWaited};
  // Declared before state_, so it is destroyed after the state that was built on it.
  std::unique_ptr<platform::DosFiles> dos_;
  std::unique_ptr<zvsetbmp::ProgramState> state_;
  std::vector<Snapshot> snapshots_;
};

TEST_F(DriverTest, HelpScreenThenEscEndsTheRunInGreyAtRowTwentyTwo) {
  Keys({kEscKey});
  EXPECT_EQ(Run(), 0);

  const platform::Console& console = screen_.console;
  EXPECT_NE(screen_.Row(2).find("Zarvonel Random-Pick File Generator, Version 1.2."),
            std::string::npos);
  EXPECT_NE(screen_.Row(3).find("A utility to help you use Zarvonel."), std::string::npos);
  EXPECT_EQ(screen_.Row(5), "");
  EXPECT_EQ(screen_.Row(6),
            "   This program lets you scan all your drives for Windows BMP images to use as");
  EXPECT_EQ(screen_.Row(12), "     ESC         : Takes you back to this screen.");
  EXPECT_EQ(screen_.Row(20), "   ESC to exit this program; hit any other key to proceed.");
  EXPECT_EQ(screen_.Row(21), "");
  EXPECT_EQ(console.At(1, 40).code, 205);
  EXPECT_EQ(console.At(1, 40).foreground, 9);
  EXPECT_EQ(console.At(1, 40).background, 1);
  // find counts from 0 and screen columns from 1, hence the added 1.
  const std::size_t titleColumn = screen_.Row(2).find("Zarvonel") + 1;
  EXPECT_EQ(console.At(2, static_cast<int>(titleColumn)).foreground, 15);
  EXPECT_EQ(console.At(6, 4).foreground, 15);
  EXPECT_EQ(console.At(6, 4).background, 0);
  EXPECT_FALSE(console.CursorVisible());

  // The colours and cursor are what the program leaves behind: grey on black, two rows below the
  // last line of help.
  EXPECT_EQ(console.Foreground(), 7);
  EXPECT_EQ(console.Background(), 0);
  EXPECT_EQ(console.CursorRow(), 22);
  EXPECT_EQ(console.CursorColumn(), 1);

  EXPECT_EQ(state_->DriveList.Elements, (std::vector<std::string>{"C:", "D:"}));
  EXPECT_EQ(state_->StartDir, "C:\\ZARVONEL");
  EXPECT_EQ(state_->StartDrive, "C");
  // FindDrives leaves the highest drive current, here D:, so this holds only if the program goes
  // back to where it started.
  EXPECT_EQ(dos_->CurrentDirectory(), "C:\\ZARVONEL");
}

TEST_F(DriverTest, DrivePickerOffersEveryDriveTicked) {
  // The "x" leaves the help screen, the first ESC returns to it from the picker, and the second
  // ends the run. That makes two help screens.
  Keys({"x", kEscKey, kEscKey});
  EXPECT_EQ(Run(), 0);

  const auto pickers = Showing(kDrivesHeading);
  ASSERT_FALSE(pickers.empty());
  EXPECT_EQ(pickers.front().rows[1], "> [" + kTick + "] C:");
  EXPECT_EQ(pickers.front().rows[2], "  [" + kTick + "] D:");
  EXPECT_EQ(pickers.front().rows[3], "");
  EXPECT_EQ(HelpScreensShown(), 2);
}

// Beside the screen: the drive picker lists each drive's host directory,
// the image picker names the file at the arrow, with its host name and
// directory; both count the entries ticked.
TEST_F(DriverTest, ThePickersShowTheHostsNamesBesideTheScreen) {
  AddImages();
  // Enter accepts both drives and starts the scan. In the image picker Down moves the arrow to
  // LOGO.BMP, Space unticks it, and two ESCs leave by way of the help screen.
  Keys({"x", kEnterKey, kDown, kSpaceKey, kEscKey, kEscKey});
  EXPECT_EQ(Run(), 0);
  // The expected text uses resolved paths, which differ from the plain ones where the temporary
  // directory lies behind a symbolic link.
  const std::string hostC = std::filesystem::canonical(drives_.Drive('C')).string();
  const std::string hostD = std::filesystem::canonical(drives_.Drive('D')).string();

  const auto drives = Showing(kDrivesHeading);
  ASSERT_FALSE(drives.empty());
  for (const Snapshot& shown : drives) {
    EXPECT_EQ(shown.beside.file, platform::BesideFile{});
    EXPECT_EQ(shown.beside.lines,
              (std::vector<std::string>{"C:  " + hostC, "D:  " + hostD, "", "2 of 2 ticked"}));
  }
  const auto images = Showing(kImagesHeading);
  // One snapshot for the picker as it opens, one after Down and one after Space. The count is
  // asserted first because the lines below index into the result.
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].beside.file.dosPath, images[0].images[0]);
  // Stops the test here if the directory is missing, since the next line dereferences it.
  ASSERT_TRUE(images[0].beside.file.found.directory) << "where the scan found it";
  EXPECT_EQ(images[0].beside.file.found.directory->belowRoot, "WINDOWS");
  EXPECT_EQ(images[0].beside.file.found.hostName, "CARS.BMP");
  EXPECT_EQ(images[0].beside.lines,
            (std::vector<std::string>{"CARS.BMP", hostC + "/WINDOWS", "3 of 3 ticked"}));
  EXPECT_EQ(images[1].beside.file.dosPath, images[1].images[1]);
  EXPECT_EQ(images[2].beside.lines,
            (std::vector<std::string>{"LOGO.BMP", hostC + "/WINDOWS/SYSTEM", "2 of 3 ticked"}));
  EXPECT_EQ(snapshots_.back().beside, platform::BesideView{}) << "the help screen again";
}

// Ticks asked for at start: the image picker ticks the paths named (in any
// case) and leaves the rest unticked, each time it opens.
TEST_F(DriverTest, TicksFromAPickFileStartTheImagePicker) {
  AddImages();
  Start();
  // The lower-case path must still tick CARS.BMP, GONE.BMP matches no image and must add no row,
  // and LOGO.BMP is not named and so stays unticked. This has to follow Start, which creates the
  // state.
  state_->TicksFrom = {{"c:\\windows\\cars.bmp", "D:\\PICS\\GONE.BMP", "D:\\PICS\\A.BMP"}};
  // Goes through the picker twice, to show that the wanted ticks are not used up by the first
  // opening.
  Keys({"x", kEnterKey, kEscKey, "x", kEnterKey, kEscKey, kEscKey});
  EXPECT_EQ(Run(), 0);
  const auto images = Showing(kImagesHeading);
  ASSERT_EQ(images.size(), 2u);
  for (const Snapshot& shown : images) {
    // Takes screen rows 2 to 5: the three images and the empty row that proves there is no fourth.
    EXPECT_EQ(std::vector<std::string>(shown.rows.begin() + 1, shown.rows.begin() + 5),
              (std::vector<std::string>{"> [" + kTick + "] C:\\WINDOWS\\CARS.BMP",
                                        "  [ ] C:\\WINDOWS\\SYSTEM\\LOGO.BMP",
                                        "  [" + kTick + "] D:\\PICS\\A.BMP", ""}));
  }
}

TEST_F(DriverTest, NoDriveTickedShowsTheNoticeThenTheHelpScreen) {
  AddImages();
  // Both drives start ticked, so Space, Down, Space clears both before Enter. The "k" dismisses
  // the notice and ESC ends the run from the help screen.
  Keys({"x", kSpaceKey, kDown, kSpaceKey, kEnterKey, "k", kEscKey});
  EXPECT_EQ(Run(), 0);

  const Snapshot* notice = nullptr;
  for (const Snapshot& snapshot : snapshots_) {
    if (snapshot.rows[10].find("You need to select some drives to search for BMPs...") !=
        std::string::npos) {
      // The pointer stays valid because the run is over and nothing more is added to snapshots_.
      notice = &snapshot;
    }
  }
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->rows[9].find(std::string(1, static_cast<char>(201))), std::string::npos);
  EXPECT_NE(notice->rows[11].find(std::string(1, static_cast<char>(200))), std::string::npos);
  EXPECT_EQ(notice->rows[0], "");
  EXPECT_EQ(notice->images, std::vector<std::string>{});
  EXPECT_EQ(HelpScreensShown(), 2);
  // No key may be left over: the run must have read all that were queued, the "k" for the notice
  // included.
  EXPECT_EQ(screen_.keys.Left(), 0u);
}

TEST_F(DriverTest, EscDuringTheScanReturnsToHelpWithAnEmptyList) {
  AddImages();
  // ESC typed while C:\WINDOWS is searched, read on entering C:\WINDOWS\SYSTEM.
  Keys({"x", kEnterKey});
  // The scan reads one key per directory entered: "y" at C:\, "z" at C:\WINDOWS and ESC at
  // C:\WINDOWS\SYSTEM. Keys other than ESC do not stop it.
  screen_.keys.TypeAhead("y");
  screen_.keys.TypeAhead("z");
  screen_.keys.TypeAhead(kEscKey);
  Keys({kEscKey});
  EXPECT_EQ(Run(), 0);

  ASSERT_EQ(HelpScreensShown(), 2);
  const Snapshot& help = snapshots_.back();
  EXPECT_NE(help.rows[1].find("Version 1.2."), std::string::npos);
  // C:\WINDOWS with its CARS.BMP was searched before ESC was read, so an empty list shows that
  // partial results are dropped.
  EXPECT_EQ(help.images, std::vector<std::string>{});
  EXPECT_EQ(help.currentDirectory, "C:\\ZARVONEL");
  EXPECT_EQ(state_->BmpCount, 0);
  EXPECT_EQ(state_->BmpList.Elements, std::vector<std::string>{""});
  // The flag must be cleared again, or the ESC of this scan could still count in a later one.
  EXPECT_EQ(state_->EscFlag, zvsetbmp::kFalse);
  EXPECT_TRUE(Showing(kImagesHeading).empty());
  // D: was never entered: its directory is still its root.
  dos_->ChangeDrive("D");
  EXPECT_EQ(dos_->CurrentDirectory(), "D:\\");
}

TEST_F(DriverTest, ScanningAgainListsEachImageOnce) {
  AddImages();
  // Two full scans in one run. If the second added to the list of the first, the picker would hold
  // six entries instead of three.
  Keys({"x", kEnterKey, kEscKey, "x", kEnterKey, kEscKey, kEscKey});
  EXPECT_EQ(Run(), 0);

  const std::vector<std::string> images = {"C:\\WINDOWS\\CARS.BMP", "C:\\WINDOWS\\SYSTEM\\LOGO.BMP",
                                           "D:\\PICS\\A.BMP"};
  const auto pickers = Showing(kImagesHeading);
  ASSERT_EQ(pickers.size(), 2u);
  for (const Snapshot& picker : pickers) {
    EXPECT_EQ(picker.images, images);
    EXPECT_EQ(picker.currentDirectory, "C:\\ZARVONEL");
    EXPECT_EQ(picker.rows[1], "> [" + kTick + "] C:\\WINDOWS\\CARS.BMP");
    EXPECT_EQ(picker.rows[3], "  [" + kTick + "] D:\\PICS\\A.BMP");
    EXPECT_EQ(picker.rows[4], "");
  }
}

TEST_F(DriverTest, NoImagesScreenEndsTheRunWithoutWaiting) {
  // No images were added, so the scan comes up empty. No key is queued for the closing screen, as
  // the program must end without asking for one.
  Keys({"x", kEnterKey});
  EXPECT_EQ(Run(), 0);

  const std::vector<std::string> advice = {
      "     You may need to run this program again, and search different drives.  Try",
      "the drive where Windows is installed.  Windows comes with several BMPs that can",
      "be used as backdrops; you're likely to encounter some BMPs on that drive.  There",
      "is a very remote possibility that you simply have no BMP files; if somebody has",
      "deleted `unnecessary' files from your Windows directory, then this may be the",
      "case.  It's quite unlikely, but it's still a remote possibility.  If, after you",
      "have checked the rest of your system, you still can't find any BMPs, you may",
      "want to get ahold of some; they certainly enhance the Windows experience.  A few",
      "sources of BMPs are:",
      "     BULLETIN BOARD SYSTEMS.  Most Commercial and home-operated BBSs carry at",
      "least a few BMPs.",
      "     CONVERSION PROGRAMS.  If you have a large stock of images in formats other",
      "than BMP, you may want to look into buying a Conversion Program so that you can",
      "change those images into Windows-readable form.  I recommend Handmade Software's",
      "IMAGE ALCHEMY, which reads and writes a variety of different graphic formats.",
      "     USERS' GROUPS.  Many Users' Groups have a collection of images, and even if",
      "they don't, there are usually people in users' groups who do have images they'd",
      "be willing to share with you.",
  };
  // Read from the live console: no key read follows this screen, so Record never saw it.
  EXPECT_NE(screen_.Row(2).find("Sorry, no BMPs were found on any of the selected drives."),
            std::string::npos);
  EXPECT_EQ(screen_.Row(4), "");
  for (std::size_t i = 0; i < advice.size(); ++i) {
    // The first advice line stands in row 5, so the eighteen lines fill rows 5 to 22.
    EXPECT_EQ(screen_.Row(static_cast<int>(i) + 5), advice[i]) << "line " << i + 1;
  }
  EXPECT_EQ(screen_.console.At(5, 6).foreground, 7);
  EXPECT_EQ(screen_.console.CursorRow(), 24);
  EXPECT_EQ(screen_.console.CursorColumn(), 1);
  EXPECT_EQ(dos_->CurrentDirectory(), "C:\\ZARVONEL");
}

// After the random-pick file is saved, any answer but Y to the batch
// question leads to the closing screen.
class BatchQuestionTest : public DriverTest, public testing::WithParamInterface<std::string> {};

TEST_P(BatchQuestionTest, OtherAnswersThanYesCloseTheRun) {
  AddImages();
  // The first two Enters accept the drives and the images, and the last key answers the batch
  // question.
  Keys({"x", kEnterKey, kEnterKey, kEnterKey, GetParam()});
  EXPECT_EQ(Run(), 0);

  const std::string question =
      "Do you want to generate a batch file to run Zarvonel, using these selections? ";
  ASSERT_FALSE(snapshots_.empty());
  const Snapshot* asked = nullptr;
  for (const Snapshot& snapshot : snapshots_) {
    // Stored rows have lost their trailing blanks, so the blank that ends the question is cut off
    // before comparing.
    if (snapshot.rows[14] == question.substr(0, question.size() - 1)) {
      asked = &snapshot;
    }
  }
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->currentDirectory, "C:\\ZARVONEL");

  const platform::Console& console = screen_.console;
  EXPECT_NE(screen_.Row(6).find("THANK YOU FOR USING ZARVONEL'S CHOICE-FILE GENERATOR."),
            std::string::npos);
  EXPECT_EQ(console.At(6, 40).background, 1);
  EXPECT_EQ(screen_.Row(8), "");
  // The question stood in this row, so an empty row shows that the closing screen has replaced it.
  EXPECT_EQ(screen_.Row(15), "");
  EXPECT_EQ(console.CursorRow(), 16);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.Foreground(), 15);
  EXPECT_EQ(console.Background(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, BatchQuestionTest, testing::Values("n", kEscKey, kEnterKey));

TEST_F(DriverTest, ScanFailureEndsTheRunWithTheDosError) {
  AddImages();
  // Start comes first so that D: is set up while its directory still exists.
  Start();
  // D: is still listed (drive detection reads no drive) but cannot be read.
  std::filesystem::remove_all(drives_.Drive('D'));
  Keys({"x", kEnterKey});
  // C: is scanned without trouble, then entering the root of D: fails. The error leaves RunProgram
  // as an exception, and the state can still be examined afterwards.
  EXPECT_EQ(testing_support::DosFailure([this] { Run(); }), "Disk not ready @ D:\\");
  EXPECT_EQ(state_->DriveList.Elements, (std::vector<std::string>{"C:", "D:"}));
}

}  // namespace

/*
 * Runs the whole program against temporary drives and a fake console, then compares the files on
 * disk and the last screen with what the keys should have caused. A test takes a snapshot with
 * Files, queues its keys with Type, calls Run, and sets the new snapshot against Apply(before,
 * changes), so a stray file fails it as surely as a missing one. RoadOfOneRun follows one run
 * closely; the kLoops table feeds WholeRunLoops the refusals, escapes, empty names and other
 * starting directories of the output steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakes.h"
#include "tests/stepfixture.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/driver.h"

namespace {

using testing_support::kCtrlXKey;
using testing_support::kDown;
using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::kSpaceKey;
using testing_support::Snapshot;
using testing_support::TempDrives;

// Files by host path under the drives' root ("C/DOS/ZV.BAT"); no value
// means the file is gone.
using Changes = std::map<std::string, std::optional<std::string>>;

const std::string kPicks =
    "C:\\ART\\TILES.BMP\r\nC:\\WINDOWS\\CARS.BMP\r\nD:\\PICS\\SUNSET.BMP\r\n";
// The batch file when the defaults are taken: the program without its extension, the picks file
// after -R, the Windows directory after -P.
const std::string kBatch =
    "@C:\\ZARVONEL\\ZARVONEL -RC:\\ZARVONEL\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n";

// Runs over drives C: and D:, started in C:\ZARVONEL beside a non-empty
// ZARVONEL.EXE, with C:\DOS and C:\WINDOWS. Images: C:\ART\TILES.BMP,
// C:\WINDOWS\CARS.BMP and D:\PICS\SUNSET.BMP.
class WholeRun : public testing::Test {
 protected:
  // Each image has its own three bytes, so a snapshot also shows one whose contents were changed
  // or swapped.
  WholeRun() {
    drives.MakeFile('C', "AUTOEXEC.BAT", "@ECHO OFF\r\n");
    drives.MakeFile('C', "DOS/COMMAND.COM", "MZ");
    drives.MakeFile('C', "ART/TILES.BMP", "BM1");
    drives.MakeFile('C', "WINDOWS/CARS.BMP", "BM2");
    drives.MakeFile('C', "WINDOWS/WIN.COM", "MZ");
    drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
    drives.MakeFile('D', "PICS/SUNSET.BMP", "BM3");
  }

  // Keys as the user types them; a text of more than two characters that
  // starts with '=' replaces a requester's text with the rest and accepts it
  // ("=" alone: an empty name).
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      if (!key.empty() && key[0] == '=') {
        // A requester can open with a default in it, so Ctrl-X clears that before the new text
        // goes in one character a key, as typing would.
        screen.keys.Push(kCtrlXKey);
        for (char c : key.substr(1)) {
          screen.keys.Push(std::string(1, c));
        }
        screen.keys.Push(kEnterKey);
      } else {
        screen.keys.Push(key);
      }
    }
  }

  // Queue the keys first: the call comes back only when the program has ended. dos and state are
  // members so that a test can still look at them afterwards, as RoadOfOneRun does for the current
  // directory. An empty start means the drive's root.
  int Run(char letter = 'C', const std::string& start = "ZARVONEL") {
    dos = drives.Dos(letter, start);
    state = std::make_unique<zvsetbmp::ProgramState>(screen.console, *dos);
    return zvsetbmp::RunProgram(*state);
  }

  Snapshot Files() const { return testing_support::TakeSnapshot(drives.Root()); }

  bool Shows(const std::string& text) const {
    // Rows count from 1. Each is searched by itself, so a text that runs over two rows is not
    // found.
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      if (screen.Row(row).find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // Members are destroyed in reverse order, so state goes before the dos and screen it was built
  // on, and the drives go last.
  TempDrives drives{"CD"};
  testing_support::FakeConsole screen{testing_support::Typing::WhenWaited};
  std::unique_ptr<platform::DosFiles> dos;
  std::unique_ptr<zvsetbmp::ProgramState> state;
};

// Works on a copy, so the snapshot passed in stays as it was. A change with a value adds or
// overwrites a file, an empty string being an empty file; one with no value removes the path, and
// a path that is not there is no error.
Snapshot Apply(Snapshot files, const Changes& changes) {
  for (const auto& [path, content] : changes) {
    if (content) {
      files[path] = *content;
    } else {
      files.erase(path);
    }
  }
  return files;
}

// The road of one run: both drives scanned, one image unticked, the
// random-pick file and the batch file under their defaults.
TEST_F(WholeRun, RoadOfOneRun) {
  const Snapshot before = Files();
  // Space unticks the first image, TILES.BMP, which is why the picks file below lacks it. From the
  // fifth key on, each Enter takes a default name or directory, Y asks for a batch file and x
  // leaves the final box.
  Type(
      {"x", kEnterKey, kSpaceKey, kEnterKey, kEnterKey, "Y", kEnterKey, kEnterKey, kEnterKey, "x"});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(screen.keys.Left(), 0u);

  EXPECT_EQ(TempDrives::Read(drives.Drive('C') / "ZARVONEL/WALPAPER.DAT"),
            "C:\\WINDOWS\\CARS.BMP\r\nD:\\PICS\\SUNSET.BMP\r\n");
  EXPECT_EQ(TempDrives::Read(drives.Drive('C') / "DOS/ZV.BAT"), kBatch);
  // PATHFIND.TST stays behind, empty, in the program's directory, but must not be left in the
  // Windows directory.
  EXPECT_FALSE(std::filesystem::exists(drives.Drive('C') / "WINDOWS/PATHFIND.TST"));
  EXPECT_FALSE(std::filesystem::exists(drives.Drive('D') / "WINDOWS"));
  EXPECT_EQ(Files(), Apply(before, {{"C/ZARVONEL/WALPAPER.DAT",
                                     "C:\\WINDOWS\\CARS.BMP\r\nD:\\PICS\\SUNSET.BMP\r\n"},
                                    {"C/DOS/ZV.BAT", kBatch},
                                    {"C/ZARVONEL/PATHFIND.TST", ""}}));

  EXPECT_NE(screen.Row(4).find("BATCH FILE CREATION COMPLETED"), std::string::npos);
  EXPECT_EQ(screen.Row(7), "     The batch file has been written to: C:\\DOS\\ZV.BAT");
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\ZARVONEL");
}

struct LoopCase {
  std::string name;
  std::function<void(const TempDrives&)> setUp;
  char startDrive;
  std::string startDir;
  std::vector<std::string> keys;  // from the save requester on
  // Counted from the drives as setUp left them, so an old file that must survive is not listed.
  Changes changes;
  std::string lastScreen;  // a text the final screen shows
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes.
void PrintTo(const LoopCase& c, std::ostream* out) {
  *out << c.name;
}

// A run that answers no here ends with the question still on the screen, so the cases named
// PathNotFoundNo look for it last.
const std::string kPathNotFound = "Do you want to enter a new file/path name (Y/N)?";
const std::string kCompleted = "BATCH FILE CREATION COMPLETED";
const std::string kThankYou = "THANK YOU FOR USING ZARVONEL'S CHOICE-FILE GENERATOR.";
// ESC at the save requester leads to this text, and one more ESC ends the run.
const std::string kHelp = "ESC to exit this program; hit any other key to proceed.";

const Changes kSaved = {{"C/ZARVONEL/WALPAPER.DAT", kPicks}};
const Changes kWritten = {
    {"C/ZARVONEL/WALPAPER.DAT", kPicks}, {"C/DOS/ZV.BAT", kBatch}, {"C/ZARVONEL/PATHFIND.TST", ""}};
// The batch name was tested (so made empty) before the step was left.
const Changes kBatchNamed = {{"C/ZARVONEL/WALPAPER.DAT", kPicks}, {"C/DOS/ZV.BAT", ""}};

void Keep(const TempDrives&) {}
// A picks file already there makes the program ask before replacing it. Answering N and naming
// NEW.DAT leaves OLD in place, so SaveExistsNo lists only the new file.
void OldPicks(const TempDrives& d) {
  d.MakeFile('C', "ZARVONEL/WALPAPER.DAT", "OLD\r\n");
}
// An old batch file is kept until the new one is really written: BatchExistsYesThenEsc says Y to
// replacing it, leaves at the randomiser's path, and @OLD must still be there. A new name given up
// at the same point is left as an empty file instead, as kBatchNamed holds.
void OldBatch(const TempDrives& d) {
  d.MakeFile('C', "DOS/ZV.BAT", "@OLD\r\n");
}

// Keys here begin at the save requester, as the test has already typed the way there. Y to the
// path-not-found question goes back to the requester, where Enter takes the default:
// SavePathNotFoundYes types a bad name, Y, Enter, then n to decline the batch file, and must end
// with WALPAPER.DAT in its usual place.
const std::vector<LoopCase> kLoops = {
    // The random-pick file.
    {"SavePathNotFoundYes",
     Keep,
     'C',
     "ZARVONEL",
     {"=C:\\NOWHERE\\W.DAT", "Y", kEnterKey, "n"},
     kSaved,
     kThankYou},
    {"SavePathNotFoundNo", Keep, 'C', "ZARVONEL", {"=C:\\NOWHERE\\W.DAT", "N"}, {}, kPathNotFound},
    {"SaveBadNameNo", Keep, 'C', "ZARVONEL", {"=C:\\A+B.DAT", kEscKey}, {}, kPathNotFound},
    {"SaveExistsYes", OldPicks, 'C', "ZARVONEL", {kEnterKey, "Y", "n"}, kSaved, kThankYou},
    {"SaveExistsNo",
     OldPicks,
     'C',
     "ZARVONEL",
     {kEnterKey, "N", "=C:\\ZARVONEL\\NEW.DAT", "n"},
     {{"C/ZARVONEL/NEW.DAT", kPicks}},
     kThankYou},
    {"SaveExistsEsc",
     OldPicks,
     'C',
     "ZARVONEL",
     {kEnterKey, kEscKey, kEnterKey, kEscKey},
     {},
     kHelp},
    {"SaveRequesterEsc", Keep, 'C', "ZARVONEL", {kEscKey, kEscKey}, {}, kHelp},
    {"SaveEmptyName", Keep, 'C', "ZARVONEL", {"=", kEnterKey, "n"}, kSaved, kThankYou},
    // The batch file's name.
    {"BatchPathNotFoundYes",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", "=C:\\NOWHERE\\ZV.BAT", "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     kWritten,
     kCompleted},
    {"BatchPathNotFoundNo",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", "=C:\\NOWHERE\\ZV.BAT", "N"},
     kSaved,
     kPathNotFound},
    {"BatchExistsYes",
     OldBatch,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, "Y", kEnterKey, kEnterKey, "x"},
     kWritten,
     kCompleted},
    {"BatchExistsNo",
     OldBatch,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, "N", "=C:\\DOS\\ZV2.BAT", kEnterKey, kEnterKey, "x"},
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks},
      {"C/DOS/ZV2.BAT", kBatch},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     kCompleted},
    {"BatchExistsEsc",
     OldBatch,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, kEscKey, kEnterKey},
     kSaved,
     "Filename: C:\\DOS\\ZV.BAT"},
    {"BatchExistsYesThenEsc",
     OldBatch,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, "Y", kEnterKey, kEscKey},
     kSaved,
     "ENTERING THE PATH TO ZARVONEL"},
    {"BatchRequesterEsc",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEscKey},
     kSaved,
     "GENERATING A BATCH FILE"},
    {"BatchEmptyName",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", "=", kEnterKey, kEnterKey, kEnterKey, "x"},
     kWritten,
     kCompleted},
    // The Windows directory.
    {"WindowsRequesterEsc",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, kEscKey},
     kBatchNamed,
     "ENTERING YOUR WINDOWS PATH"},
    {"WindowsEmpty",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, "=", kEnterKey, kEnterKey, "x"},
     kWritten,
     kCompleted},
    {"WindowsPathNotFoundYes",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, "=C:\\WIN", "Y", kEnterKey, kEnterKey, "x"},
     kWritten,
     kCompleted},
    {"WindowsPathNotFoundNo",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, "=C:\\WIN", "N"},
     kBatchNamed,
     kPathNotFound},
    // The randomiser's directory.
    {"RandomiserRequesterEsc",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, kEnterKey, kEscKey},
     kBatchNamed,
     "ENTERING THE PATH TO ZARVONEL"},
    {"RandomiserEmpty",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, kEnterKey, "=", kEnterKey, "x"},
     kWritten,
     kCompleted},
    {"RandomiserPathNotFoundYes",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, kEnterKey, "=C:\\ZV", "Y", kEnterKey, "x"},
     kWritten,
     kCompleted},
    {"RandomiserPathNotFoundNo",
     Keep,
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, kEnterKey, "=C:\\ZV", kEscKey},
     kBatchNamed,
     kPathNotFound},
    // Where the defaults come from.
    {"StartedInTheRoot",
     [](const TempDrives& d) {
       // With the program in the root, the default paths must have one backslash after the drive:
       // C:\WALPAPER.DAT, and C:\ZARVONEL for the program itself.
       std::filesystem::rename(d.Drive('C') / "ZARVONEL/ZARVONEL.EXE",
                               d.Drive('C') / "ZARVONEL.EXE");
     },
     'C',
     "",
     {kEnterKey, "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     {{"C/WALPAPER.DAT", kPicks},
      {"C/DOS/ZV.BAT", "@C:\\ZARVONEL -RC:\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n"},
      {"C/PATHFIND.TST", ""}},
     kCompleted},
    {"NoDosDirectory",
     [](const TempDrives& d) {
       // Without C:\DOS the default batch file goes to the root of the drive the run started on,
       // here D:\ZV.BAT.
       std::filesystem::remove_all(d.Drive('C') / "DOS");
       d.MakeFile('D', "ZV/ZARVONEL.EXE", "MZ");
     },
     'D',
     "ZV",
     {kEnterKey, "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     {{"D/ZV/WALPAPER.DAT", kPicks},
      {"D/ZV.BAT", "@D:\\ZV\\ZARVONEL -RD:\\ZV\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n"},
      {"D/ZV/PATHFIND.TST", ""}},
     kCompleted},
    {"NoProgramInTheStartDirectory",
     [](const TempDrives& d) { d.MakeDir('C', "TOOLS"); },
     'C',
     "TOOLS",
     {kEnterKey, "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     {{"C/TOOLS/WALPAPER.DAT", kPicks},
      {"C/DOS/ZV.BAT",
       "@C:\\ZARVONEL\\ZARVONEL -RC:\\TOOLS\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n"},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     kCompleted},
    {"NoWindowsDirectory",
     [](const TempDrives& d) {
       // CARS.BMP goes with the directory, so two images are left to pick. The default C:\WINDOWS
       // is then not found; Y goes back to the requester, which is given the WIN31 made below.
       std::filesystem::remove_all(d.Drive('C') / "WINDOWS");
       d.MakeDir('C', "WIN31");
     },
     'C',
     "ZARVONEL",
     {kEnterKey, "Y", kEnterKey, kEnterKey, "Y", "=C:\\WIN31", kEnterKey, "x"},
     {{"C/ZARVONEL/WALPAPER.DAT", "C:\\ART\\TILES.BMP\r\nD:\\PICS\\SUNSET.BMP\r\n"},
      {"C/DOS/ZV.BAT",
       "@C:\\ZARVONEL\\ZARVONEL -RC:\\ZARVONEL\\WALPAPER.DAT -PC:\\WIN31\r\n@WIN\r\n"},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     kCompleted},
};

class WholeRunLoops : public WholeRun, public testing::WithParamInterface<LoopCase> {};

// Each loop of the output steps, from a fresh run: the files afterwards are
// the files before with exactly the expected changes.
TEST_P(WholeRunLoops, ChangesOnlyWhatTheRunMeansTo) {
  const LoopCase& c = GetParam();
  // Must come before the snapshot, or the case's own preparations would count as changes made by
  // the run.
  c.setUp(drives);
  const Snapshot before = Files();
  // Brings the run to the save requester with every image still ticked.
  Type({"x", kEnterKey, kEnterKey});
  Type(c.keys);
  EXPECT_EQ(Run(c.startDrive, c.startDir), 0);
  EXPECT_EQ(screen.keys.Left(), 0u);
  EXPECT_EQ(Files(), Apply(before, c.changes));
  EXPECT_TRUE(Shows(c.lastScreen)) << c.lastScreen;
}

INSTANTIATE_TEST_SUITE_P(Loops, WholeRunLoops, testing::ValuesIn(kLoops),
                         [](const testing::TestParamInfo<LoopCase>& param) {
                           // Becomes part of the test's name, so it must be unique in the table
                           // and hold only letters, digits and underscores.
                           return param.param.name;
                         });

}  // namespace

/*
 * Checks the two error questions and what becomes of a DOS failure in the save step, the
 * batch-file step and the whole run. A failed open of the random-pick file is turned into the
 * path-not-found question, while other failures travel up as a DosError that FailureReport puts
 * into words. Most tests start a StepFixture, queue the keys before calling the step, since it
 * reads them as it runs, and then inspect screen rows, the cursor and the files on temporary
 * drives. The last test sets up its own drives and console to run RunProgram from start to
 * failure.
 */
#include "zvsetbmp/program/errortraps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/doserror.h"
#include "tests/disklimits.h"
#include "tests/doscheck.h"
#include "tests/fakes.h"
#include "tests/stepfixture.h"
#include "zvsetbmp/program/batchfile.h"
#include "zvsetbmp/program/driver.h"
#include "zvsetbmp/program/outputquestions.h"
#include "zvsetbmp/program/savechoices.h"

namespace {

using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::ScriptedKeys;
using testing_support::StepFixture;
using zvsetbmp::kFalse;
using zvsetbmp::kTrue;
using zvsetbmp::ProgramState;

struct ScreenCase {
  std::function<void(ProgramState&)> show;
  std::string box;
  std::vector<std::string> rowsBelow;  // rows 8 on, before the question
  std::string question;
};

TEST(QuestionScreens, BoxOnRowsFiveToSevenAndQuestionInWhiteOnBlack) {
  const std::vector<ScreenCase> cases = {
      {zvsetbmp::ShowPathNotFound,
       "ERROR: PATH NOT FOUND.",
       {"", "The path name you specified evidently does not exist."},
       "Do you want to enter a new file/path name (Y/N)? "},
      {zvsetbmp::ShowFileExists,
       "THE FILE YOU SPECIFIED ALREADY EXISTS.",
       {""},
       "Do you want to replace it with your new file (Y/N)? "},
  };
  for (const ScreenCase& c : cases) {
    StepFixture f;
    ProgramState& state = f.Start();
    // Text left on a row the new screen does not use shows whether the screen was cleared first.
    f.screen.console.Locate(20);
    f.screen.console.PrintText("left over");
    c.show(state);
    const platform::Console& console = f.screen.console;
    EXPECT_EQ(f.screen.Row(20), "") << c.box;
    // An odd text length is rounded up to even, and the frame adds four columns. The 22-character
    // path message gives 26 columns, so the left edge is 40 - 13 - 1 = 26; the 38-character one
    // gives 18.
    const int padded = static_cast<int>(c.box.size() + 1) / 2 * 2;
    const int left = 40 - (padded + 4) / 2 - 1;
    // In code page 437, 201 and 200 are the upper and lower left corners of a double-line frame.
    EXPECT_EQ(console.At(5, left).code, 201) << c.box;
    EXPECT_EQ(console.At(5, left).foreground, 9);
    EXPECT_EQ(console.At(5, left).background, 1);
    EXPECT_NE(f.screen.Row(6).find(c.box), std::string::npos) << f.screen.Row(6);
    EXPECT_EQ(console.At(7, left).code, 200) << c.box;
    int row = 8;
    for (const std::string& text : c.rowsBelow) {
      EXPECT_EQ(f.screen.Row(row++), text) << c.box;
    }
    // The loop has left row on the question's line: 10 for the missing path, 9 for the existing
    // file. RowCodes keeps the blank that ends the question, which Row drops.
    EXPECT_EQ(console.RowCodes(row).substr(0, c.question.size()), c.question);
    EXPECT_EQ(console.At(row, 1).foreground, 15);
    EXPECT_EQ(console.At(row, 1).background, 0);
    EXPECT_EQ(console.CursorRow(), row);
    EXPECT_EQ(console.CursorColumn(), static_cast<int>(c.question.size()) + 1);
  }
}

TEST(QuestionScreens, FileExistsClosesTheOpenFile) {
  StepFixture f;
  ProgramState& state = f.Start();
  f.dos->OpenBinary("C:\\OPEN.DAT");
  zvsetbmp::ShowFileExists(state);
  // The write fails because no file is open any more; had the screen left OPEN.DAT open, the x
  // would have gone into it.
  EXPECT_EQ(testing_support::DosFailure([&] { f.dos->WriteBytes("x"); }),
            "Bad file name or number @ ");
}

// The replace question echoes only a yes; ESC also leaves EscFlag set.
TEST(QuestionScreens, ReplaceAnswerIsEchoedOnlyForYes) {
  struct Case {
    std::string key;
    bool replace;
    // Row drops trailing blanks, so an answer without echo leaves the line ending in the question
    // mark. A small y is echoed as a capital.
    std::string row9Tail;
    // Esc and N both return false, so the flag is what tells a caller which of them was pressed.
    zvsetbmp::Truth escFlag;
  };
  const std::vector<Case> cases = {
      {"Y", true, "? Y", kFalse},      {"y", true, "? Y", kFalse},   {"N", false, "?", kFalse},
      {kEnterKey, false, "?", kFalse}, {kEscKey, false, "?", kTrue},
  };
  for (const Case& c : cases) {
    StepFixture f;
    ProgramState& state = f.Start();
    f.screen.keys.Push(c.key);
    EXPECT_EQ(zvsetbmp::AskToReplace(state), c.replace);
    EXPECT_TRUE(f.screen.Row(9).ends_with(c.row9Tail)) << f.screen.Row(9);
    EXPECT_EQ(state.EscFlag, c.escFlag);
  }
}

// Y asks for a new name; anything else ends the run with an empty line.
TEST(QuestionScreens, PathNotFoundAnswer) {
  struct Case {
    std::string key;
    bool retry;
    // A yes leaves the cursor on the question's row, 10; the other answers move it to row 11.
    int cursorRow;
  };
  const std::vector<Case> cases = {
      {"Y", true, 10}, {"y", true, 10}, {"N", false, 11}, {kEscKey, false, 11}};
  for (const Case& c : cases) {
    StepFixture f;
    ProgramState& state = f.Start();
    f.screen.keys.Push(c.key);
    EXPECT_EQ(zvsetbmp::AskForNewPath(state), c.retry);
    EXPECT_EQ(f.screen.console.CursorRow(), c.cursorRow) << c.key;
    // The same text is expected for each key, so here even a yes is not echoed.
    EXPECT_EQ(f.screen.Row(10), "Do you want to enter a new file/path name (Y/N)?");
  }
}

// Any failure of the trapped open reaches the path-not-found question, and
// nothing is written.
TEST(OpenTrap, EveryKindOfFailedOpenReachesPathNotFound) {
  const std::vector<std::string> names = {
      "C:\\NOWHERE\\PICKS.DAT",  // a missing directory
      "C:\\PICS",                // a directory's name
      "C:\\A+B.DAT",             // a character DOS refuses
      "Q:\\PICKS.DAT",           // a drive that does not exist
  };
  for (const std::string& name : names) {
    StepFixture f;
    f.drives.MakeDir('C', "PICS");
    ProgramState& state = f.Start();
    // Taken after PICS is made and before the step runs, so any file created or changed by the
    // failed open would show up as a difference.
    const auto before = f.Files();
    f.TypeName(name);
    f.screen.keys.Push("N");
    EXPECT_EQ(zvsetbmp::SaveChoices(state), zvsetbmp::SaveOutcome::RunEnded) << name;
    EXPECT_EQ(f.screen.Row(10), "Do you want to enter a new file/path name (Y/N)?") << name;
    EXPECT_EQ(f.screen.console.CursorRow(), 11);
    EXPECT_EQ(f.Files(), before) << name;
  }
}

TEST(OpenTrap, YesRestartsTheSaveWithTheDefaultName) {
  StepFixture f;
  ProgramState& state = f.Start();
  f.TypeName("C:\\NOWHERE\\PICKS.DAT");
  f.screen.keys.Push("Y");
  // No keys are left after Y, so the restarted save stops with Exhausted when it next waits for
  // one. This lets the test look at the screen in the middle of the step, where the default name
  // has replaced the failed one.
  EXPECT_THROW(zvsetbmp::SaveChoices(state), ScriptedKeys::Exhausted);
  EXPECT_EQ(f.screen.Row(5), "Filename: C:\\WALPAPER.DAT");
}

// Only the expected failures are trapped: an unguarded one leaves the step.
TEST(OpenTrap, UnguardedFailurePropagates) {
  StepFixture f;
  f.drives.MakeDir('C', "DOS");
  f.drives.MakeDir('C', "WINDOWS");
  f.drives.MakeDir('C', "ZARVONEL/ZARVONEL.EXE");  // a directory where the program is looked for
  ProgramState& state = f.Start('C', "ZARVONEL");
  // Set by hand because MakeBatchFile runs here without the save step before it.
  state.PickFileName = "C:\\ZARVONEL\\WALPAPER.DAT";
  f.screen.keys.Push(kEnterKey);
  f.screen.keys.Push(kEnterKey);
  EXPECT_EQ(testing_support::DosFailure([&] { zvsetbmp::MakeBatchFile(state); }),
            "Path/File access error @ C:\\ZARVONEL\\ZARVONEL.EXE");
}

// A failure nothing traps ends the run: it leaves RunProgram as a DosError
// whose report names it, and the files it did not reach stay as they were.
TEST(UntrappedFailure, LeavesTheRunWithItsReport) {
  struct Case {
    std::string name;
    // Runs once the drives, the DOS and the state exist, so the fault appears after the program's
    // setup but before its run.
    std::function<void(const testing_support::TempDrives&)> breakIt;
    std::vector<std::string> keys;
    std::string report;
    testing_support::Snapshot written;  // what the run wrote before it failed
    // Unlimited unless a case sets it. The last case allows 8 bytes, while the line to be written,
    // C:\WINDOWS\CARS.BMP with its line end, takes 21.
    rlim_t diskRoom = RLIM_INFINITY;    // bytes a file may grow to
  };
  const std::vector<Case> cases = {
      {"drive gone before the scan",
       [](const testing_support::TempDrives& d) { std::filesystem::remove_all(d.Drive('D')); },
       {"x", kEnterKey},
       "zvsetbmp: Disk not ready: D:\\",
       {}},
      {"program name taken by a directory",
       [](const testing_support::TempDrives& d) {
         // The file has to go first, since a directory cannot be made under a name a file already
         // holds.
         std::filesystem::remove(d.Drive('C') / "ZARVONEL/ZARVONEL.EXE");
         d.MakeDir('C', "ZARVONEL/ZARVONEL.EXE");
       },
       {"x", kEnterKey, kEnterKey, kEnterKey, "Y", kEnterKey, kEnterKey},
       "zvsetbmp: Path/File access error: C:\\ZARVONEL\\ZARVONEL.EXE",
       {{"C/ZARVONEL/WALPAPER.DAT", "C:\\WINDOWS\\CARS.BMP\r\n"}, {"C/DOS/ZV.BAT", ""}}},
      {"disk full while the random-pick file is written",
       [](const testing_support::TempDrives&) {},
       {"x", kEnterKey, kEnterKey, kEnterKey},
       "zvsetbmp: Disk full: C:\\ZARVONEL\\WALPAPER.DAT",
       {},  // not the part that fitted
       8},
  };
  for (const Case& c : cases) {
    testing_support::TempDrives drives("CD");
    drives.MakeFile('C', "WINDOWS/CARS.BMP", "BM");
    drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
    drives.MakeDir('C', "DOS");
    drives.MakeDir('D', "PICS");
    testing_support::FakeConsole screen{testing_support::Typing::WhenWaited};
    auto dos = drives.Dos('C', "ZARVONEL");
    ProgramState state(screen.console, *dos);
    for (const std::string& key : c.keys) {
      screen.keys.Push(key);
    }
    c.breakIt(drives);
    // The snapshot follows breakIt, so the damage itself counts as the starting state, and only
    // the files listed in written may be added to it. In the second case that includes an empty
    // ZV.BAT, already created when the program lookup fails.
    auto expected = testing_support::TakeSnapshot(drives.Root());
    expected.insert(c.written.begin(), c.written.end());
    try {
      // Declared inside the try block so that it is destroyed before the report and the files are
      // checked.
      const testing_support::FileSizeLimit limit(c.diskRoom);
      zvsetbmp::RunProgram(state);
      // Reached only if RunProgram returns, which would otherwise let the case pass without a
      // report being compared.
      ADD_FAILURE() << c.name << ": the run did not fail";
    } catch (const platform::DosError& error) {
      EXPECT_EQ(zvsetbmp::FailureReport(error), c.report) << c.name;
    }
    EXPECT_EQ(testing_support::TakeSnapshot(drives.Root()), expected) << c.name;
  }
}

}  // namespace

/*
 * Runs the batch file step and the probes behind its proposed defaults against temporary drives, a
 * fake console and scripted keys. A test fills the drives, starts the program state on them,
 * queues the keys, makes the call and then compares screen rows and files. A script that runs out
 * throws ScriptedKeys::Exhausted at the next key read, which some tests use to stop the step and
 * look at the screen it was showing. Where the step is to finish, a count of zero keys left shows
 * that it asked for exactly the keys queued.
 */
#include "zvsetbmp/program/batchfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/stepfixture.h"
#include "zvsetbmp/program/batchprobes.h"

namespace {

using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::ScriptedKeys;
using testing_support::Snapshot;
using testing_support::StepFixture;
using zvsetbmp::kFalse;
using zvsetbmp::ProbeFile;
using zvsetbmp::ProgramState;

const std::string kLine1 = "@C:\\ZARVONEL\\ZARVONEL -RC:\\ZARVONEL\\WALPAPER.DAT -PC:\\WINDOWS\r\n";
// What the step writes when its three proposals are accepted: the first line carries the
// random-pick file after -R and the Windows path after -P, the second starts Windows. Both lines
// end in CR LF.
const std::string kBatch = kLine1 + "@WIN\r\n";

// The C:\DOS probe decides the default, and leaves C:'s directory and the
// current drive as they were.
TEST(BatchProbes, DefaultBatchFileName) {
  struct Case {
    std::string letters;
    std::vector<std::string> dirs;  // "L/relative"
    char startDrive;
    std::string startDir;
    std::string expected;
  };
  // Only a DOS directory on C: counts. D:\DOS in the third and fifth cases is passed over, and the
  // name falls back to the root of the start drive rather than its current directory: the fourth
  // case starts in C:\GAMES and still expects C:\ZV.BAT.
  const std::vector<Case> cases = {
      {"CD", {"C/DOS", "C/GAMES"}, 'C', "", "C:\\DOS\\ZV.BAT"},
      {"CD", {"C/DOS", "C/GAMES", "D/PICS"}, 'D', "PICS", "C:\\DOS\\ZV.BAT"},
      {"CD", {"C/GAMES", "D/DOS"}, 'D', "", "D:\\ZV.BAT"},
      {"CD", {"C/GAMES"}, 'C', "GAMES", "C:\\ZV.BAT"},
      {"DE", {"D/DOS", "D/PICS"}, 'D', "PICS", "D:\\ZV.BAT"},
  };
  for (const Case& c : cases) {
    StepFixture f(c.letters);
    for (const std::string& dir : c.dirs) {
      // The first character is the drive letter and the path starts after the slash, so "C/DOS"
      // makes DOS on drive C.
      f.drives.MakeDir(dir[0], dir.substr(2));
    }
    ProgramState& state = f.Start(c.startDrive, c.startDir);
    const bool hasC = c.letters.find('C') != std::string::npos;
    // DOS keeps a current directory for each drive. Started from another drive, C: is moved off
    // its root first, so that a probe that left it in \DOS or at the root would show below.
    if (hasC && c.startDrive != 'C') {
      f.dos->ChangeDirectory("C:\\GAMES");
    }
    const std::string startDir = f.dos->CurrentDirectory();
    EXPECT_EQ(zvsetbmp::DefaultBatchFileName(state), c.expected) << c.expected;
    EXPECT_EQ(state.ErrFlag, kFalse);
    EXPECT_EQ(f.dos->CurrentDirectory(), startDir);
    if (hasC) {
      // This comes last because it changes the current drive, which the check before it still
      // needs as the probe left it.
      f.dos->ChangeDrive("C");
      EXPECT_EQ(f.dos->CurrentDirectory(), c.startDrive == 'C' ? startDir : "C:\\GAMES");
    }
  }
}

// The first drive with \WINDOWS wins; the probe file it made, or found
// empty, is gone again, one with content stays. Nothing else changes.
TEST(BatchProbes, FindWindowsDir) {
  struct Case {
    std::vector<std::string> dirs;     // "L/relative"
    std::optional<std::string> probe;  // C:\WINDOWS\PATHFIND.TST before
    char startDrive;
    std::string expected;
  };
  // The last two cases have no \WINDOWS on either drive and expect the start drive's; WINDOWS.OLD
  // must not be taken for a match. The third and fourth name no directory on C:, but the probe
  // file put there brings C:\WINDOWS with it, so C: wins.
  const std::vector<Case> cases = {
      {{"C/WINDOWS", "D/WINDOWS"}, std::nullopt, 'C', "C:\\WINDOWS"},
      {{"D/WINDOWS"}, std::nullopt, 'C', "D:\\WINDOWS"},
      {{"D/WINDOWS"}, "note", 'D', "C:\\WINDOWS"},
      {{}, "", 'D', "C:\\WINDOWS"},
      {{"C/WINDOWS.OLD"}, std::nullopt, 'D', "D:\\WINDOWS"},
      {{}, std::nullopt, 'C', "C:\\WINDOWS"},
  };
  for (const Case& c : cases) {
    StepFixture f("CD");
    for (const std::string& dir : c.dirs) {
      f.drives.MakeDir(dir[0], dir.substr(2));
    }
    if (c.probe) {
      f.drives.MakeFile('C', "WINDOWS/PATHFIND.TST", *c.probe);
    }
    ProgramState& state = f.Start(c.startDrive);
    // The snapshot is taken after Start and before the call, so a difference can only come from
    // the probe itself.
    Snapshot expected = f.Files();
    // An absent probe compares unequal to "", so this holds only for the case that begins with an
    // empty file, which is expected to be removed.
    if (c.probe == "") {
      expected.erase("C/WINDOWS/PATHFIND.TST");
    }
    EXPECT_EQ(zvsetbmp::FindWindowsDir(state), c.expected);
    EXPECT_EQ(state.ErrFlag, kFalse);
    EXPECT_EQ(f.Files(), expected) << c.expected;
  }
}

TEST(BatchProbes, DefaultRandomiserDir) {
  struct Case {
    std::string startDir;
    std::string exeContent;  // "-" for no file
    std::string expected;
    bool exeStays;
  };
  // The start directory is proposed when it holds a ZARVONEL.EXE with content; otherwise the
  // default is C:\ZARVONEL. At the root the result is "C:" without a backslash. The last path is
  // 74 characters: eight names of 8, seven separators and "C:\".
  const std::vector<Case> cases = {
      {"ZARVONEL", "MZ", "C:\\ZARVONEL", true},
      {"TOOLS", "MZ", "C:\\TOOLS", true},
      {"", "MZ", "C:", true},
      {"TOOLS", "-", "C:\\ZARVONEL", false},
      {"TOOLS", "", "C:\\ZARVONEL", false},
      // 74 characters deep: DOS reaches no ZARVONEL.EXE there.
      {"LEVELAA1/LEVELAA2/LEVELAA3/LEVELAA4/LEVELAA5/LEVELAA6/LEVELAA7/LEVELAA8", "MZ",
       "C:\\ZARVONEL", true},
  };
  for (const Case& c : cases) {
    StepFixture f;
    f.drives.MakeDir('C', c.startDir);
    const std::string exe = c.startDir.empty() ? "ZARVONEL.EXE" : c.startDir + "/ZARVONEL.EXE";
    if (c.exeContent != "-") {
      f.drives.MakeFile('C', exe, c.exeContent);
    }
    ProgramState& state = f.Start('C', c.startDir);
    EXPECT_EQ(zvsetbmp::DefaultRandomiserDir(state), c.expected);
    // Looking for the program must not leave an empty file behind: where it was missing it stays
    // missing, and where it was empty it is gone afterwards.
    EXPECT_EQ(f.Exists('C', exe), c.exeStays) << c.expected;
  }
}

TEST(BatchProbes, CheckDirectory) {
  struct Case {
    std::string directory;
    std::string probeContent;  // "-" for none
    ProbeFile probeFile;
    bool passes;
    std::string probeAfter;  // "-" for none
  };
  // A directory passes when the probe file can be opened in it. DeleteWhenEmpty removes the probe
  // again if it is empty, Keep leaves it, and neither touches existing content.
  // C:\WIN\PATHFIND.TST fails because it names a file, not a directory.
  const std::vector<Case> cases = {
      {"C:\\WIN", "-", ProbeFile::DeleteWhenEmpty, true, "-"},
      {"C:\\WIN", "", ProbeFile::DeleteWhenEmpty, true, "-"},
      {"C:\\WIN", "note", ProbeFile::DeleteWhenEmpty, true, "note"},
      {"C:\\WIN", "-", ProbeFile::Keep, true, ""},
      {"C:\\WIN", "note", ProbeFile::Keep, true, "note"},
      {"C:\\NONE", "-", ProbeFile::Keep, false, "-"},
      {"C:\\WIN\\PATHFIND.TST", "note", ProbeFile::Keep, false, "note"},
      {"C:", "-", ProbeFile::Keep, true, "-"},
  };
  for (const Case& c : cases) {
    StepFixture f;
    f.drives.MakeDir('C', "WIN");
    if (c.probeContent != "-") {
      f.drives.MakeFile('C', "WIN/PATHFIND.TST", c.probeContent);
    }
    ProgramState& state = f.Start();
    state.ErrFlag = zvsetbmp::kTrue;  // left over from an earlier use
    EXPECT_EQ(zvsetbmp::CheckDirectory(state, c.directory, c.probeFile), c.passes);
    // The flag must be cleared for directories that fail as well; the result is told by the return
    // value alone.
    EXPECT_EQ(state.ErrFlag, kFalse);
    if (c.probeAfter == "-") {
      EXPECT_FALSE(f.Exists('C', "WIN/PATHFIND.TST")) << c.directory;
    } else {
      EXPECT_EQ(f.Read('C', "WIN/PATHFIND.TST"), c.probeAfter) << c.directory;
    }
  }
  // The loop looks for the probe in C:\WIN, so its "C:" case can only show that nothing was put
  // there. This run shows that the probe goes to the root and is kept, empty.
  StepFixture root;
  ProgramState& state = root.Start();
  EXPECT_TRUE(zvsetbmp::CheckDirectory(state, "C:", ProbeFile::Keep));
  EXPECT_EQ(root.Read('C', "PATHFIND.TST"), "");
}

// Started in C:\ZARVONEL with the program there, C:\DOS and C:\WINDOWS.
class MakeBatchFileTest : public ::testing::Test {
 protected:
  // The drives are filled here but the program is not started, so a test can still add directories
  // before it calls Start.
  explicit MakeBatchFileTest(const std::string& letters = "C") : f(letters) {
    f.drives.MakeDir('C', "DOS");
    f.drives.MakeDir('C', "WINDOWS");
    f.drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
  }
  ProgramState& Start() {
    ProgramState& state = f.Start('C', "ZARVONEL");
    // This name becomes the -R argument of the batch file's first line.
    state.PickFileName = "C:\\ZARVONEL\\WALPAPER.DAT";
    return state;
  }
  // Each Enter accepts what a requester proposes; three take the step through the batch name, the
  // Windows path and the path to Zarvonel.
  void PushEnters(int n) {
    for (int i = 0; i < n; ++i) {
      f.screen.keys.Push(kEnterKey);
    }
  }

  StepFixture f;
};

TEST_F(MakeBatchFileTest, RequestersProposeTheDetectedDefaults) {
  struct Case {
    int enters;  // requesters accepted before the one looked at
    std::string title;
    std::string field;
    std::string firstHelp;
  };
  const std::vector<Case> cases = {
      {0, "GENERATING A BATCH FILE", "Filename: C:\\DOS\\ZV.BAT",
       "     To further simplify running Zarvonel, you have the option of having this"},
      {1, "ENTERING YOUR WINDOWS PATH", "Pathname: C:\\WINDOWS",
       "     Zarvonel needs to know where Windows is installed.  The default path will"},
      {2, "ENTERING THE PATH TO ZARVONEL", "Pathname: C:\\ZARVONEL",
       "     It is assumed that you are running this program from the same place you've"},
  };
  for (const Case& c : cases) {
    StepFixture run;
    run.drives.MakeDir('C', "DOS");
    run.drives.MakeDir('C', "WINDOWS");
    run.drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
    run.Start('C', "ZARVONEL");
    // With c.enters keys queued, the requester after them finds no key and throws, leaving itself
    // on the screen. Two Enters, for instance, stop the step at the path to Zarvonel.
    for (int i = 0; i < c.enters; ++i) {
      run.screen.keys.Push(kEnterKey);
    }
    EXPECT_THROW(zvsetbmp::MakeBatchFile(*run.state), ScriptedKeys::Exhausted);
    EXPECT_NE(run.screen.Row(2).find(c.title), std::string::npos) << c.title;
    EXPECT_EQ(run.screen.Row(5), c.field);
    EXPECT_EQ(run.screen.Row(7), c.firstHelp);
  }
}

TEST_F(MakeBatchFileTest, WritingScreenMarksDoneAndWaits) {
  Start();
  PushEnters(3);
  EXPECT_THROW(zvsetbmp::MakeBatchFile(*f.state), ScriptedKeys::Exhausted);
  // The file is complete before the key is waited for, so it can be read although the step was
  // broken off there.
  EXPECT_EQ(f.Read('C', "DOS/ZV.BAT"), kBatch);
  const platform::Console& console = f.screen.console;
  // The codes are compared raw because 0xBA is the box's double vertical line in CP437. The box
  // starts at column 21 and "done." 29 columns further on, so column 50 below is its first letter,
  // in bright white on blue.
  EXPECT_EQ(console.RowCodes(11).substr(20, 38), "\xBA  WRITING THE BATCH FILE... done.   \xBA");
  EXPECT_EQ(console.At(11, 50).foreground, 15);
  EXPECT_EQ(console.At(11, 50).background, 1);
  EXPECT_EQ(f.screen.Row(15), std::string(27, ' ') + "PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(console.At(15, 28).background, 0);
  EXPECT_EQ(console.At(15, 28).foreground, 15);
}

// The completion screen shows the name after its label, or from column 1 of
// row 8 when the two do not fit on row 7.
TEST_F(MakeBatchFileTest, CompletionScreenNamesTheBatchFile) {
  struct Case {
    std::string name;
    std::vector<std::string> rows;  // from row 7
  };
  const std::string label = "     The batch file has been written to: ";
  const std::string first =
      "     To start Windows with your wallpaper choices, just call up this batch file.";
  // The label takes 41 columns with its closing space. 7 + 28 + 4 makes a name of 39 characters,
  // which just fills the 80 columns; with one more B it no longer fits and moves to the next row.
  const std::string name39 = "C:\\DOS\\" + std::string(28, 'B') + ".BAT";
  const std::string name40 = "C:\\DOS\\" + std::string(29, 'B') + ".BAT";
  const std::vector<Case> cases = {
      {"C:\\DOS\\ZV.BAT", {label + "C:\\DOS\\ZV.BAT", first}},
      {name39, {label + name39, first}},
      {name40, {"     The batch file has been written to:", name40, first}},
  };
  for (const Case& c : cases) {
    StepFixture run;
    run.drives.MakeDir('C', "DOS");
    run.drives.MakeDir('C', "WINDOWS");
    run.drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
    run.Start('C', "ZARVONEL").PickFileName = "C:\\ZARVONEL\\WALPAPER.DAT";
    // TypeName also accepts the name it types, so the two Enters are for the two path requesters
    // and "x" is for the wait after writing.
    run.TypeName(c.name);
    run.screen.keys.Push(kEnterKey);
    run.screen.keys.Push(kEnterKey);
    run.screen.keys.Push("x");
    zvsetbmp::MakeBatchFile(*run.state);
    EXPECT_NE(run.screen.Row(4).find("BATCH FILE CREATION COMPLETED"), std::string::npos);
    EXPECT_EQ(run.screen.Row(6), "");
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(run.screen.Row(7 + static_cast<int>(i)), c.rows[i]) << c.name;
    }
    // The last of c.rows is the first line of the closing text, which ends 14 rows below it: 7 + 2
    // - 1 + 14 = 22, or 23 when the name has a row of its own.
    const int last = 7 + static_cast<int>(c.rows.size()) - 1 + 14;
    EXPECT_EQ(run.screen.Row(last), "the first three letters of filename.");
    EXPECT_EQ(run.screen.console.CursorRow(), last + 2);  // EndRun's empty line
    EXPECT_EQ(run.screen.keys.Left(), 0u);
  }
}

// The randomiser's command line keeps to the 126 characters DOS passes: a
// Windows path that would pass them brings the notice and the Windows
// requester again, with its default; one that reaches them is written.
TEST_F(MakeBatchFileTest, CommandTailLongerThanDosPassesIsAskedForAgain) {
  // A random-pick file of 81 characters leaves 39 for the Windows path.
  std::string pick = "C:";
  // Two characters for "C:", eight times nine for the directories and seven for the file name make
  // 81.
  for (int i = 0; i < 8; ++i) {
    pick += "\\" + std::string(8, 'P');
  }
  pick += "\\WW.DAT";
  ASSERT_EQ(pick.size(), 81u);
  // The command tail is " -R", the 81 characters, " -P" and the Windows path: 3 + 81 + 3 + 39 =
  // 126 just fits, and the 40-character path gives 127.
  const std::string windows39 = "C:\\WINDOWS\\AAAAAAAA\\BBBBBBBB\\CCCCCC\\DDD";
  const std::string windows40 = windows39 + "D";
  ASSERT_EQ(windows39.size(), 39u);
  ASSERT_EQ(windows40.size(), 40u);
  // Both directories exist, so the longer path can be turned down for its length alone.
  f.drives.MakeDir('C', "WINDOWS/AAAAAAAA/BBBBBBBB/CCCCCC/DDD");
  f.drives.MakeDir('C', "WINDOWS/AAAAAAAA/BBBBBBBB/CCCCCC/DDDD");
  ProgramState& state = Start();
  state.PickFileName = pick;
  // Enter accepts the batch name. The keys end with the long Windows path, so the step stops while
  // the notice waits for its key.
  f.screen.keys.Push(kEnterKey);
  f.TypeName(windows40);
  EXPECT_THROW(zvsetbmp::MakeBatchFile(state), ScriptedKeys::Exhausted);
  const std::vector<std::string> notice = {
      "",
      "     With this Windows path, the batch file would give Zarvonel a command line",
      "of 127 characters, but DOS passes a program no more than 126 of them, and",
      "Zarvonel would get the Windows path cut short.  The name of your choice file",
      "takes 81 of them; please enter a shorter Windows path.",
      "",
      std::string(27, ' ') + "PRESS ANY KEY TO CONTINUE",
  };
  EXPECT_NE(f.screen.Row(6).find("ERROR: COMMAND LINE TOO LONG."), std::string::npos);
  for (std::size_t i = 0; i < notice.size(); ++i) {
    EXPECT_EQ(f.screen.Row(8 + static_cast<int>(i)), notice[i]);
  }
  // An empty file from testing the batch name is accepted here, but nothing may have been written
  // to it yet.
  EXPECT_FALSE(f.Exists('C', "DOS/ZV.BAT") && !f.Read('C', "DOS/ZV.BAT").empty());

  // Again, to the end: the notice's key brings the Windows requester back.
  f.screen.keys.Push(kEnterKey);
  f.TypeName(windows40);
  f.screen.keys.Push("x");
  f.TypeName(windows39);
  PushEnters(1);
  f.screen.keys.Push("x");
  zvsetbmp::MakeBatchFile(state);
  EXPECT_EQ(f.screen.keys.Left(), 0u);
  const std::string line = "@C:\\ZARVONEL\\ZARVONEL -R" + pick + " -P" + windows39;
  EXPECT_EQ(f.Read('C', "DOS/ZV.BAT"), line + "\r\n@WIN\r\n");
  // The space before -R counts towards the 126, as only the program's own name is taken off.
  EXPECT_EQ(line.size() - std::string("@C:\\ZARVONEL\\ZARVONEL").size(), 126u);
  EXPECT_EQ(state.WrittenBatchFile, "C:\\DOS\\ZV.BAT");
  EXPECT_EQ(state.WrittenWindowsDir, windows39);
}

// Y at the replace question keeps the old file until the new one is written.
TEST_F(MakeBatchFileTest, ExistingBatchFileIsKeptUntilReplaced) {
  struct Case {
    std::vector<std::string> keys;  // after the batch name is accepted
    std::string content;
  };
  // Only the first script reaches the writing. The second and third answer Y and then leave at a
  // path requester, which would lose the old line if Y itself had emptied the file.
  const std::vector<Case> cases = {
      {{"Y", kEnterKey, kEnterKey, "x"}, kBatch}, {{"Y", kEscKey}, "@OLD\r\n"},
      {{"Y", kEnterKey, kEscKey}, "@OLD\r\n"},    {{"N", kEscKey}, "@OLD\r\n"},
      {{kEscKey, kEnterKey}, "@OLD\r\n"},
  };
  for (const Case& c : cases) {
    StepFixture run;
    run.drives.MakeDir('C', "WINDOWS");
    run.drives.MakeFile('C', "DOS/ZV.BAT", "@OLD\r\n");
    run.drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
    run.Start('C', "ZARVONEL").PickFileName = "C:\\ZARVONEL\\WALPAPER.DAT";
    run.screen.keys.Push(kEnterKey);
    for (const std::string& key : c.keys) {
      run.screen.keys.Push(key);
    }
    zvsetbmp::MakeBatchFile(*run.state);
    EXPECT_EQ(run.Read('C', "DOS/ZV.BAT"), c.content) << c.keys[0] << c.keys.size();
    EXPECT_EQ(run.screen.keys.Left(), 0u);
  }
}

// The batch file's directory vanishes between the test of its name and the writing, so opening the
// file fails. The state is put together by hand here, without StepFixture.
TEST(MakeBatchFileWeirdError, NameThatStopsOpeningRestartsTheStep) {
  testing_support::TempDrives drives("C");
  drives.MakeDir('C', "WINDOWS");
  drives.MakeDir('C', "MEDIA");
  drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
  testing_support::FakeConsole screen;
  ScriptedKeys& keys = screen.keys;
  platform::Console& console = screen.console;
  console.SetViewRegion(1, 25);
  auto dos = drives.Dos('C', "ZARVONEL");
  ProgramState state(console, *dos);
  state.StartDir = "C:\\ZARVONEL";
  state.StartDrive = "C";
  state.DriveList.Elements = {"C:"};
  state.PickFileName = "C:\\ZARVONEL\\WALPAPER.DAT";

  // Ctrl-X comes before the typing so that the new name replaces the proposed one.
  keys.Push(std::string(1, platform::kCtrlX));
  keys.Type("C:\\MEDIA\\ZV.BAT");
  keys.Push(kEnterKey);
  keys.Push(kEnterKey);
  std::vector<std::string> notice;  // rows 11 to 24 as the key after the notice is read
  // The function runs as this key is read. It is the Enter for the last requester, so the name has
  // already passed its test and the writing is still to come.
  keys.Push(kEnterKey, [&] { std::filesystem::remove_all(drives.Drive('C') / "MEDIA"); });
  // The rows are copied when the notice's key is read, because the step then starts again and
  // draws over them.
  keys.Push("x", [&] {
    for (int r = 11; r <= 24; ++r) {
      notice.push_back(screen.Row(r));
    }
  });
  keys.Push(kEscKey);
  zvsetbmp::MakeBatchFile(state);

  // Rows 11 to 24 are 14. Had the notice not come up, the vector would be empty and the indexing
  // below out of range, so the test stops here.
  ASSERT_EQ(notice.size(), 14u);
  EXPECT_NE(notice[0].find("WRITING THE BATCH FILE..."), std::string::npos);
  EXPECT_EQ(notice[0].find("done."), std::string::npos);
  const std::vector<std::string> below = {
      "",
      std::string(34, ' ') + "WEIRD ERROR",
      "",
      "     This shouldn't have happened, unless maybe you are running this program",
      "off of a removable-media drive and changed the disk or something.  At any rate,",
      "the batch-file name you entered at the start of this (which ran fine when it",
      "was tested initially, by the way) is now incorrect.  You'll have to go through",
      "the entire batch-file creation thing again.  Sorry, but this error shouldn't",
      "even be possible outside of the removable-media setup, and most people don't",
      "go changing Bernoulii disks or whatever in the middle of a program anyway...",
      "",
      std::string(27, ' ') + "PRESS ANY KEY TO CONTINUE",
  };
  // Comparing starts two entries in, at row 13; the box's row 11 is checked on its own above.
  EXPECT_EQ(std::vector<std::string>(notice.begin() + 2, notice.end()), below);
  // The step started again with the default name; ESC there ended the run.
  EXPECT_EQ(screen.Row(5), "Filename: C:\\ZV.BAT");
}

}  // namespace

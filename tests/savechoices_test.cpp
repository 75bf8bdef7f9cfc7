/*
 * Plays the step that saves the ticked image paths to a file, from the filename requester to the
 * written bytes. A test prepares drives and state, queues the keys, and then calls SaveChoices,
 * which takes its answers from that queue. When the queue runs dry the call ends in
 * ScriptedKeys::Exhausted, and tests use this on purpose to stop at a screen and read its rows.
 * Otherwise the outcome, the host files and the keys left over tell which way the step went.
 */
#include "zvsetbmp/program/savechoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stepfixture.h"
#include "zvsetbmp/program/errortraps.h"
#include "zvsetbmp/program/outputfile.h"

namespace {

using testing_support::kEnterKey;
using testing_support::kEscKey;
using testing_support::ScriptedKeys;
using testing_support::StepFixture;
using zvsetbmp::kFalse;
using zvsetbmp::kTrue;
using zvsetbmp::ProgramState;
using zvsetbmp::SaveChoices;
using zvsetbmp::SaveOutcome;

// Three images found, the second unticked.
class SaveChoicesTest : public ::testing::Test {
 protected:
  // Makes the start directory before the program state starts in it, then fills in the images. An
  // empty name starts at the root of C:.
  ProgramState& Start(const std::string& relative = "ZARVONEL") {
    f.drives.MakeDir('C', relative);
    ProgramState& state = f.Start('C', relative);
    SetImages(state, {"C:\\A.BMP", "C:\\WINDOWS\\CARS.BMP", "C:\\X\\Y.BMP"},
              {kTrue, kFalse, kTrue});
    return state;
  }
  // Static and given its state, so that tests with a StepFixture of their own can use it too. The
  // flags go with the paths by index.
  static void SetImages(ProgramState& state, const std::vector<std::string>& paths,
                        const std::vector<zvsetbmp::Truth>& flags) {
    state.BmpList.Elements = paths;
    state.ChosenFlags = flags;
  }

  StepFixture f;
};

// What the default ticks give: the first and third paths, each ended by CR LF, with the unticked
// CARS.BMP left out.
const std::string kThreeLines = "C:\\A.BMP\r\nC:\\X\\Y.BMP\r\n";

TEST_F(SaveChoicesTest, RequesterProposesWalpaperDatInTheStartDirectory) {
  Start();
  // No key is queued, so the step stops at its first wait for one and leaves the requester on the
  // screen for the checks below.
  EXPECT_THROW(SaveChoices(*f.state), ScriptedKeys::Exhausted);
  EXPECT_NE(f.screen.Row(2).find("SAVING YOUR CHOICES"), std::string::npos);
  EXPECT_EQ(f.screen.Row(5), "Filename: C:\\ZARVONEL\\WALPAPER.DAT");
  EXPECT_EQ(f.screen.Row(7),
            "     In order for Zarvonel to use the BMPs that you have selected, you need to");
  EXPECT_EQ(f.screen.Row(11),
            "change it, just backspace over the default entry and type in a new one.");
  // "Filename: " takes 10 columns, so the name starts in column 11; it is 24 characters long,
  // which puts the cursor in column 35, just past its end.
  EXPECT_EQ(f.screen.console.CursorColumn(), 11 + 24);
}

struct DefaultCase {
  std::string startDir;  // host path under C:
  std::string expectedName;
  std::string hostFile;
};

void PrintTo(const DefaultCase& c, std::ostream* os) {
  *os << "C:\\" << c.startDir;
}

class DefaultNameTest : public SaveChoicesTest,
                        public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultNameTest, EnterSavesTheTickedPathsUnderTheDefault) {
  const DefaultCase& c = GetParam();
  Start(c.startDir);
  f.screen.keys.Push(kEnterKey);
  EXPECT_EQ(SaveChoices(*f.state), SaveOutcome::Written);
  EXPECT_EQ(f.state->PickFileName, c.expectedName);
  EXPECT_EQ(f.Read('C', c.hostFile), kThreeLines);
}

// The root case guards the join of directory and name: it must give C:\WALPAPER.DAT, with one
// backslash and not two.
INSTANTIATE_TEST_SUITE_P(StartDirectories, DefaultNameTest,
                         ::testing::Values(DefaultCase{"", "C:\\WALPAPER.DAT", "WALPAPER.DAT"},
                                           DefaultCase{"ZARVONEL", "C:\\ZARVONEL\\WALPAPER.DAT",
                                                       "ZARVONEL/WALPAPER.DAT"},
                                           DefaultCase{"GAMES/ZV", "C:\\GAMES\\ZV\\WALPAPER.DAT",
                                                       "GAMES/ZV/WALPAPER.DAT"}));

TEST_F(SaveChoicesTest, WritesOnlyTickedPathsInListOrder) {
  struct Case {
    std::vector<zvsetbmp::Truth> flags;
    std::string content;
  };
  const std::vector<Case> cases = {
      {{kTrue, kTrue, kTrue}, "C:\\A.BMP\r\nC:\\WINDOWS\\CARS.BMP\r\nC:\\X\\Y.BMP\r\n"},
      {{kFalse, kTrue, kFalse}, "C:\\WINDOWS\\CARS.BMP\r\n"},
      {{kFalse, kFalse, kFalse}, ""},
  };
  Start();
  for (const Case& c : cases) {
    f.state->ChosenFlags = c.flags;
    // Without this, the second round would find the first one's content and stop at the replace
    // question, for which no key is queued.
    std::filesystem::remove(f.drives.Drive('C') / "ZARVONEL/WALPAPER.DAT");
    f.screen.keys.Push(kEnterKey);
    EXPECT_EQ(SaveChoices(*f.state), SaveOutcome::Written);
    EXPECT_EQ(f.Read('C', "ZARVONEL/WALPAPER.DAT"), c.content);
    EXPECT_NE(f.screen.Row(11).find("... done."), std::string::npos) << f.screen.Row(11);
  }
}

// "done." stands one blank after the dots, in white on blue, whatever the
// name's parity; the "~" of a short name stays in the box's one line; a name
// too long for the box is shown shortened but saved whole.
TEST_F(SaveChoicesTest, DoneFollowsTheDotsOfTheShownName) {
  const std::string longDir = "PICTURES\\OF\\THE\\WEEKEND\\AT\\THE\\SEASIDE\\CHOSEN\\FOR";
  const std::string longName = "C:\\" + longDir + "\\PICKED.DAT";  // 63
  ASSERT_EQ(longName.size(), 63u);
  struct Case {
    std::string name;
    std::string shown;
    std::string hostFile;
  };
  const std::vector<Case> cases = {
      {"C:\\AB.DAT", "C:\\AB.DAT", "AB.DAT"},
      {"C:\\ABC.DAT", "C:\\ABC.DAT", "ABC.DAT"},
      {"C:\\ZARVON~1\\AB.DAT", "C:\\ZARVON~1\\AB.DAT", "Zarvonel Files/AB.DAT"},
      {longName, "C:\\PICTURES\\...\\SEASIDE\\CHOSEN\\FOR\\PICKED.DAT",
       "PICTURES/OF/THE/WEEKEND/AT/THE/SEASIDE/CHOSEN/FOR/PICKED.DAT"},
  };
  f.drives.MakeDir('C', "PICTURES/OF/THE/WEEKEND/AT/THE/SEASIDE/CHOSEN/FOR");
  f.drives.MakeDir('C', "Zarvonel Files");
  Start();
  for (const Case& c : cases) {
    // Keeps the table itself within the width these checks allow for a shown name; the shortened
    // one has 45 characters.
    ASSERT_LE(c.shown.size(), 47u);
    f.TypeName(c.name);
    EXPECT_EQ(SaveChoices(*f.state), SaveOutcome::Written);
    EXPECT_EQ(f.state->PickFileName, c.name);
    EXPECT_EQ(f.Read('C', c.hostFile), kThreeLines) << c.name;
    const std::string row = f.screen.console.RowCodes(11);
    const std::size_t done = row.find("... done.");
    ASSERT_NE(done, std::string::npos) << row;
    EXPECT_EQ(row.substr(done - c.shown.size(), c.shown.size()), c.shown);
    // The index done counts from 0 and columns from 1; past the three dots and the blank, the "d"
    // is at index done + 4, so in column done + 5.
    const int column = static_cast<int>(done) + 5;
    // The halving drops the remainder: names of 9 and 10 characters both put "done." in column 52,
    // and the 45 shown of the long name put it in column 70.
    EXPECT_EQ(column, 40 + static_cast<int>(c.shown.size() + 15) / 2);
    EXPECT_EQ(f.screen.console.At(11, column).foreground, 15);
    EXPECT_EQ(f.screen.console.At(11, column).background, 1);
  }
}

TEST_F(SaveChoicesTest, EmptyFileCountsAsNew) {
  f.drives.MakeFile('C', "ZARVONEL/WALPAPER.DAT");
  Start();
  f.screen.keys.Push(kEnterKey);
  EXPECT_EQ(SaveChoices(*f.state), SaveOutcome::Written);
  EXPECT_EQ(f.Read('C', "ZARVONEL/WALPAPER.DAT"), kThreeLines);
  // Enter was the one key queued, so a replace question would have run out of keys before this
  // point.
  EXPECT_EQ(f.screen.keys.Left(), 0u);
}

// The replace question: only Y replaces; any other key brings the requester
// back with the default name; ESC also makes that requester leave.
TEST_F(SaveChoicesTest, FileWithContentIsReplacedOnlyAfterY) {
  struct Case {
    std::string answer;
    std::vector<std::string> after;  // keys after the answer
    SaveOutcome outcome;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"Y", {}, SaveOutcome::Written, kThreeLines},
      {"y", {}, SaveOutcome::Written, kThreeLines},
      {"N", {kEscKey}, SaveOutcome::HelpScreen, "OLD\r\n"},
      {kEscKey, {kEnterKey}, SaveOutcome::HelpScreen, "OLD\r\n"},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each answer, because Y replaces OLD.DAT and the next case needs the old
    // content back.
    StepFixture run;
    run.drives.MakeFile('C', "OLD.DAT", "OLD\r\n");
    run.drives.MakeFile('C', "ZARVONEL/WALPAPER.DAT", "KEEP");
    ProgramState& state = run.Start('C', "ZARVONEL");
    SetImages(state, {"C:\\A.BMP", "C:\\WINDOWS\\CARS.BMP", "C:\\X\\Y.BMP"},
              {kTrue, kFalse, kTrue});
    run.TypeName("C:\\OLD.DAT");
    run.screen.keys.Push(c.answer);
    for (const std::string& key : c.after) {
      run.screen.keys.Push(key);
    }
    EXPECT_EQ(SaveChoices(state), c.outcome) << c.answer;
    EXPECT_EQ(run.Read('C', "OLD.DAT"), c.content) << c.answer;
    EXPECT_EQ(run.Read('C', "ZARVONEL/WALPAPER.DAT"), "KEEP") << c.answer;
  }
}

TEST_F(SaveChoicesTest, NoAtReplaceQuestionProposesTheDefaultAgain) {
  f.drives.MakeFile('C', "OLD.DAT", "OLD");
  Start();
  f.TypeName("C:\\OLD.DAT");
  f.screen.keys.Push("N");
  EXPECT_THROW(SaveChoices(*f.state), ScriptedKeys::Exhausted);
  // The name typed before is dropped: the requester offers the default again, not C:\OLD.DAT.
  EXPECT_EQ(f.screen.Row(5), "Filename: C:\\ZARVONEL\\WALPAPER.DAT");
}

TEST_F(SaveChoicesTest, EmptyNameProposesTheDefaultAgain) {
  Start();
  f.TypeName("");
  EXPECT_THROW(SaveChoices(*f.state), ScriptedKeys::Exhausted);
  EXPECT_EQ(f.screen.Row(5), "Filename: C:\\ZARVONEL\\WALPAPER.DAT");
  // The default is merely proposed here; no file may be made for it until it is accepted.
  EXPECT_FALSE(f.Exists('C', "ZARVONEL/WALPAPER.DAT"));
}

// A name DOS cannot make a file of (a device's, a path longer than DOS
// takes) makes no file: the path-not-found screen, and Y asks again.
TEST_F(SaveChoicesTest, NameDosCannotMakeAFileOfIsAskedAgain) {
  // The device names count with or without an extension, and in either case of letters.
  for (const std::string& name :
       std::vector<std::string>{"C:\\PICS\\CON.DAT", "C:\\PICS\\NUL", "c:\\pics\\aux.txt"}) {
    StepFixture run;
    run.drives.MakeDir('C', "PICS");
    run.drives.MakeDir('C', "ZARVONEL");
    run.Start('C', "ZARVONEL");
    const auto before = run.Files();
    run.TypeName(name);
    // Answers the path-not-found screen; the keys then run out in the requester it leads back to.
    run.screen.keys.Push("Y");
    EXPECT_THROW(SaveChoices(*run.state), ScriptedKeys::Exhausted);
    EXPECT_EQ(run.screen.Row(5), "Filename: C:\\ZARVONEL\\WALPAPER.DAT") << name;
    EXPECT_EQ(run.Files(), before) << name;
  }
  // In a directory of 74 characters, a whole path of 82 is refused and one
  // of 81 written.
  const std::string deep =
      "DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HHHHHHHH/IIIIIIII/JJJJJJJJ/KKKKKKKK";
  Start(deep);
  // Eight names of 8 letters with 7 separators make 71, and "C:\" makes it 74. A backslash and
  // WXY.DAT bring the path to 82, while WX.DAT brings it to 81.
  ASSERT_EQ(f.dos->CurrentDirectory().size(), 74u);
  f.TypeName("WXY.DAT");
  f.screen.keys.Push("Y");
  f.TypeName("WX.DAT");
  EXPECT_EQ(SaveChoices(*f.state), SaveOutcome::Written);
  EXPECT_EQ(f.Read('C', deep + "/WX.DAT"), kThreeLines);
  EXPECT_FALSE(f.Exists('C', deep + "/WXY.DAT"));
}

// Started where the default name would pass what DOS opens, the default
// leads to the path-not-found screen.
TEST_F(SaveChoicesTest, DefaultPastWhatDosOpensIsAPathNotFound) {
  // The same 74 characters with a backslash and the 12 of WALPAPER.DAT make 87, past the 81 that
  // can still be written.
  Start("DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HHHHHHHH/IIIIIIII/JJJJJJJJ/KKKKKKKK");
  f.screen.keys.Push(kEnterKey);
  // Enter was the last key, so the step stops while the error screen waits for its answer.
  EXPECT_THROW(SaveChoices(*f.state), ScriptedKeys::Exhausted);
  EXPECT_NE(f.screen.Row(6).find("ERROR: PATH NOT FOUND."), std::string::npos);
  EXPECT_TRUE(f.Files().empty());
}

TEST_F(SaveChoicesTest, EscInTheRequesterTouchesNoFile) {
  Start();
  const auto before = f.Files();
  // A key typed into the name first, so that ESC has to drop an entry already changed.
  f.screen.keys.Type("X");
  f.screen.keys.Push(kEscKey);
  EXPECT_EQ(SaveChoices(*f.state), SaveOutcome::HelpScreen);
  EXPECT_EQ(f.Files(), before);
}

TEST(WriteFileLine, EndsTheTextWithCrLf) {
  StepFixture f;
  ProgramState& state = f.Start();
  // WriteFileLine is given no name and writes to the file open at the time, so the file is opened
  // before the calls and closed before it is read back.
  f.dos->OpenBinary("C:\\LINES.TXT");
  zvsetbmp::WriteFileLine(state, "first");
  zvsetbmp::WriteFileLine(state, "");
  f.dos->CloseFile();
  EXPECT_EQ(f.Read('C', "LINES.TXT"), "first\r\n\r\n");
}

}  // namespace

#include "zvsetbmp/commandline/commandline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/tempdrives.h"

namespace {

using zvsetbmp::BuildDriveTable;
using zvsetbmp::CommandLine;
using zvsetbmp::DriveTableError;
using zvsetbmp::ParseCommandLine;

// Host directories "one" and "two", a plain file "file", and "link" pointing at "one".
class DriveTableTest : public ::testing::Test {
 protected:
  DriveTableTest() {
    std::filesystem::create_directory(Dir("one"));
    std::filesystem::create_directory(Dir("two"));
    std::ofstream(Dir("file")) << "x";
    std::filesystem::create_directory_symlink(Dir("one"), Dir("link"));
  }
  std::string Dir(const std::string& name) const {
    return (std::filesystem::canonical(drives_.Root()) / name).string();
  }

  testing_support::TempDrives drives_{""};
};

TEST_F(DriveTableTest, BuildsTheTableInTheOrderGiven) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;  // letter=dir pairs, space separated
  };
  const std::vector<Case> cases = {
      {{}, "C=/"},
      {{"C=" + Dir("one")}, "C=" + Dir("one")},
      {{"d=" + Dir("one"), "c=" + Dir("two")}, "D=" + Dir("one") + " C=" + Dir("two")},
      {{"A=" + Dir("one"), "Z=" + Dir("two")}, "A=" + Dir("one") + " Z=" + Dir("two")},
      {{"C=" + Dir("link")}, "C=" + Dir("one")},
      {{"C=" + Dir("one") + "/../two/"}, "C=" + Dir("two")},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const platform::DriveMapping& mapping : BuildDriveTable(c.arguments)) {
      described += (described.empty() ? "" : " ") + std::string(1, mapping.letter) + "=" +
                   mapping.hostDirectory.string();
    }
    EXPECT_EQ(described, c.expected) << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(DriveTableTest, RefusesTablesItCannotUse) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"C=" + Dir("missing")}, Dir("missing") + " does not exist"},
      {{"C=" + Dir("file")}, Dir("file") + " is not a directory"},
      {{"C=" + Dir("one"), "c=" + Dir("two")}, "drive C: is given more than once"},
      {{"C"}, "expected a drive letter"},
      {{"C="}, "expected a drive letter"},
      {{"CD=" + Dir("one")}, "expected a drive letter"},
      {{"1=" + Dir("one")}, "expected a drive letter"},
      {{"=" + Dir("one")}, "expected a drive letter"},
      {{"A=" + Dir("one"), "B=" + Dir("two")}, "no drive from C: to Z:"},
  };
  for (const Case& c : cases) {
    try {
      BuildDriveTable(c.arguments);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.arguments);
    } catch (const DriveTableError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << error.what() << " lacks " << c.message;
    }
  }
}

// A DOSBox configuration file gives the table; --drive adds a letter or
// takes the place of one mounted there.
TEST_F(DriveTableTest, TakesTheDrivesADosboxConfigurationMounts) {
  const auto conf = Dir("dosbox.conf");
  struct Case {
    std::string text;
    std::vector<std::string> drives;
    std::string expected;  // the table, or the message that refuses it
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"[autoexec]\nmount c " + Dir("one") + "\nmount d ~/two\n",
       {},
       "C=" + Dir("one") + " D=" + Dir("two"),
       {}},
      {"[autoexec]\nmount c " + Dir("one") + "\nimgmount e /cd.iso\n",
       {"C=" + Dir("two"), "F=" + Dir("one")},
       "C=" + Dir("two") + " F=" + Dir("one"),
       {conf + ":3: imgmount e /cd.iso is an image and is left out"}},
      {"[autoexec]\nimgmount d /cd.iso\n",
       {"C=" + Dir("one")},
       "no mount line of its [autoexec] section mounts a directory",
       {conf + ":2: imgmount d /cd.iso is an image and is left out"}},
      {"[dosbox]\nmount c " + Dir("one") + "\n", {}, "mounts a directory", {}},
      {"[autoexec]\nmount c " + Dir("missing") + "\n",
       {},
       conf + ":2: " + Dir("missing") + " does not exist",
       {}},
      {"[autoexec]\nmount c " + Dir("one") + "\n",
       {"D=" + Dir("two"), "d=" + Dir("one")},
       "drive D: is given more than once",
       {}},
  };
  for (const Case& c : cases) {
    std::ofstream(conf) << c.text;
    CommandLine commandLine;
    commandLine.driveArguments = c.drives;
    commandLine.dosboxConf = conf;
    std::vector<std::string> notes;
    std::string described;
    try {
      const auto home = std::filesystem::canonical(drives_.Root()).string();  // "~" here
      for (const auto& mapping : zvsetbmp::DriveTableOf(commandLine, home, notes)) {
        described += (described.empty() ? "" : " ") + std::string(1, mapping.letter) + "=" +
                     mapping.hostDirectory.string();
      }
      EXPECT_EQ(described, c.expected) << c.text;
    } catch (const DriveTableError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
          << error.what() << " lacks " << c.expected;
    }
    EXPECT_EQ(notes, c.notes) << c.text;
  }
  CommandLine unreadable;
  unreadable.dosboxConf = Dir("missing.conf");
  std::vector<std::string> notes;
  EXPECT_THROW(zvsetbmp::DriveTableOf(unreadable, "/", notes), DriveTableError);
}

TEST(CommandLineTest, ReadsHelpVersionAndDriveOptions) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    std::vector<std::string> drives;
    std::optional<std::string> dosboxConf = std::nullopt;
  };
  const std::vector<Case> cases = {
      {{}, false, false, {}},
      {{"--dosbox-conf", "a b.conf", "--drive", "C=/x"}, false, false, {"C=/x"}, "a b.conf"},
      {{"--dosbox-conf=d.conf"}, false, false, {}, "d.conf"},
      {{"--help"}, true, false, {}},
      {{"-h"}, true, false, {}},
      {{"--version"}, false, true, {}},
      {{"--drive", "C=/x", "--drive=D=/y z"}, false, false, {"C=/x", "D=/y z"}},
      {{"--drive", "--help"}, false, false, {"--help"}},
      {{"--drive", "--version"}, false, false, {"--version"}},
  };
  for (const Case& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.help, c.help) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.version, c.version) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.driveArguments, c.drives) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.dosboxConf, c.dosboxConf) << ::testing::PrintToString(c.arguments);
  }
}

// --ticks-from takes the next argument as its file unless that is an option.
TEST(CommandLineTest, ReadsTheCheckListsOptions) {
  struct Case {
    std::vector<std::string> arguments;
    bool noMouse;
    std::optional<std::string> ticksFrom;
  };
  const std::vector<Case> cases = {
      {{}, false, std::nullopt},
      {{"--no-mouse"}, true, std::nullopt},
      {{"--ticks-from", "picks.dat"}, false, "picks.dat"},
      {{"--ticks-from=picks.dat", "--no-mouse"}, true, "picks.dat"},
      {{"--ticks-from"}, false, ""},
      {{"--ticks-from", "--no-mouse"}, true, ""},
      {{"--ticks-from", "--drive", "C=/"}, false, ""},
  };
  for (const Case& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.noMouse, c.noMouse) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.ticksFrom, c.ticksFrom) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLineTest, RefusesOtherArguments) {
  const std::vector<std::vector<std::string>> cases = {{"--drive"},
                                                       {"-d", "C=/"},
                                                       {"C=/"},
                                                       {"--drives=C=/"},
                                                       {"--help", "extra"},
                                                       {"-help"},
                                                       {"--h"},
                                                       {"-v"},
                                                       {"--version=1"},
                                                       {"--dosbox-conf"},
                                                       {"--dosbox-conf", "a", "--dosbox-conf", "b"},
                                                       {"--ticks-from", "a", "--ticks-from"},
                                                       {"--no-mouse=yes"}};
  for (const auto& arguments : cases) {
    EXPECT_THROW(ParseCommandLine(arguments), DriveTableError)
        << ::testing::PrintToString(arguments);
  }
}

}  // namespace

#include "zvsetbmp/commandline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(CommandLineTest, ReadsHelpVersionAndDriveOptions) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    std::vector<std::string> drives;
  };
  const std::vector<Case> cases = {
      {{}, false, false, {}},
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
  }
}

TEST(CommandLineTest, RefusesOtherArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {"--drive"}, {"-d", "C=/"}, {"C=/"}, {"--drives=C=/"}, {"--help", "extra"},
      {"-help"},   {"--h"},       {"-v"},  {"--version=1"}};
  for (const auto& arguments : cases) {
    EXPECT_THROW(ParseCommandLine(arguments), DriveTableError)
        << ::testing::PrintToString(arguments);
  }
}

}  // namespace

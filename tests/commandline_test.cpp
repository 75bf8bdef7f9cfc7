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

// The emulator the names follow, from --dosbox, else the configuration file,
// else DOSBox 0.74-3; a note says which, unless it is that default.
TEST_F(DriveTableTest, TakesTheEmulatorFromTheCommandLineOrTheConfiguration) {
  const auto conf = Dir("dosbox.conf");
  std::ofstream(conf) << "# This is the configuration file for DOSBox Staging (0.82.2).\n";
  using enum platform::DosEmulator;
  struct Case {
    std::optional<std::string> dosboxConf;
    std::optional<platform::DosEmulator> dosbox;
    platform::DosEmulator expected;
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, kDosbox074, {}},
      {std::nullopt, kDosboxX, kDosboxX, {"names and paths as DOSBox-X gives them (--dosbox)"}},
      {conf,
       std::nullopt,
       kStaging,
       {"names and paths as DOSBox Staging gives them (" + conf + " is written for it)"}},
      {conf, kDosbox074, kDosbox074, {"names and paths as DOSBox 0.74-3 gives them (--dosbox)"}},
  };
  for (const Case& c : cases) {
    CommandLine commandLine;
    commandLine.dosboxConf = c.dosboxConf;
    commandLine.dosbox = c.dosbox;
    std::vector<std::string> notes;
    EXPECT_EQ(zvsetbmp::EmulatorOf(commandLine, notes), c.expected);
    EXPECT_EQ(notes, c.notes);
  }
  CommandLine unreadable;
  unreadable.dosboxConf = Dir("missing.conf");
  std::vector<std::string> notes;
  EXPECT_THROW(zvsetbmp::EmulatorOf(unreadable, notes), DriveTableError);
}

TEST(CommandLineTest, ReadsHelpVersionAndDriveOptions) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    std::vector<std::string> drives;
    std::optional<std::string> dosboxConf = std::nullopt;
    std::optional<platform::DosEmulator> dosbox = std::nullopt;
  };
  using enum platform::DosEmulator;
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
      // A long name may be cut to any start that names one option alone.
      {{"--h"}, true, false, {}},
      {{"--vers"}, false, true, {}},
      {{"--dosbox-c=d.conf", "--dr", "C=/x", "--dri=D=/y"},
       false,
       false,
       {"C=/x", "D=/y"},
       "d.conf"},
      // The emulator, in either case; "--dosbox" itself is no start of "--dosbox-conf".
      {{"--dosbox=staging", "--drive=C=/x"}, false, false, {"C=/x"}, std::nullopt, kStaging},
      {{"--dosbox", "X", "--dosbox-conf", "x.conf"}, false, false, {}, "x.conf", kDosboxX},
      {{"--dosbox=0.74"}, false, false, {}, std::nullopt, kDosbox074},
      {{"--dosbox=x-lfn"}, false, false, {}, std::nullopt, kDosboxXLongNames},
      // "--" ends the options; a value is the next argument whatever it is.
      {{"--"}, false, false, {}},
      {{"--drive", "C=/x", "--"}, false, false, {"C=/x"}},
      {{"--drive", "--"}, false, false, {"--"}},
      {{"--dosbox-conf", "-h"}, false, false, {}, "-h"},
      {{"--drive="}, false, false, {""}},
      {{"--drive=C==/x"}, false, false, {"C==/x"}},
      {{"-hh", "--help"}, true, false, {}},
      {{"-h", "--version"}, true, true, {}},
  };
  for (const Case& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.help, c.help) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.version, c.version) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.driveArguments, c.drives) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.dosboxConf, c.dosboxConf) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.dosbox, c.dosbox) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLineTest, RefusesOtherArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--drive"}, "option '--drive' requires an argument"},
      {{"--dri"}, "option '--drive' requires an argument"},
      {{"-d", "C=/"}, "invalid option -- 'd'"},
      {{"C=/"}, "extra operand 'C=/'"},
      {{"--drives=C=/"}, "unrecognized option '--drives=C=/'"},
      {{"--help", "extra"}, "extra operand 'extra'"},
      {{"-help"}, "invalid option -- 'e'"},
      {{"-h", "-x"}, "invalid option -- 'x'"},
      {{"--d"}, "option '--d' is ambiguous; possibilities: '--dosbox' '--dosbox-conf' '--drive'"},
      {{"--d=C=/"},
       "option '--d' is ambiguous; possibilities: '--dosbox' '--dosbox-conf' '--drive'"},
      {{"--dos=a"}, "option '--dos' is ambiguous; possibilities: '--dosbox' '--dosbox-conf'"},
      {{"--dosbox=dosbox"},
       "invalid argument 'dosbox' for '--dosbox'; valid arguments are '0.74', 'staging', 'x', "
       "'x-lfn'"},
      {{"--dosbox"}, "option '--dosbox' requires an argument"},
      {{"--dosbox=x", "--dosbox=x"}, "option '--dosbox' is given more than once"},
      {{"-v"}, "invalid option -- 'v'"},
      {{"--version=1"}, "option '--version' doesn't allow an argument"},
      {{"--vers=1"}, "option '--version' doesn't allow an argument"},
      {{"--dosbox-conf"}, "option '--dosbox-conf' requires an argument"},
      {{"--dosbox-conf", "a", "--dosbox-conf", "b"},
       "option '--dosbox-conf' is given more than once"},
      {{"--dosbox-c=a", "--dosbox-conf=b"}, "option '--dosbox-conf' is given more than once"},
      {{"--", "--help"}, "extra operand '--help'"},
      {{"-"}, "extra operand '-'"},
      {{"--=x"}, "unrecognized option '--=x'"},
      {{"---drive", "C=/"}, "unrecognized option '---drive'"},
  };
  for (const Case& c : cases) {
    try {
      ParseCommandLine(c.arguments);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.arguments);
    } catch (const zvsetbmp::UsageError& error) {
      EXPECT_EQ(error.what(), c.message) << ::testing::PrintToString(c.arguments);
    }
  }
}

// Short options with values, and the help laid out from any table.
TEST(OptionParserTest, ReadsShortValuesAndListsTheTable) {
  const std::vector<zvsetbmp::OptionSpec> options = {
      {.name = "level", .letter = 'l', .value = "N", .help = "the level."},
      {.name = "a-rather-long-option-name",
       .value = "SOME-VALUE",
       .repeatable = true,
       .help = "one line\nand another."},
      {.name = "quiet", .letter = 'q', .help = "say less."},
      {.name = "very-long-name-for-a-flag", .help = "a flag."},
      {.name = "help", .letter = 'h', .onItsOwn = true, .help = "help."},
  };
  struct Case {
    std::vector<std::string> arguments;
    std::string read;  // option:value, space separated
  };
  const std::vector<Case> cases = {
      {{"-l3"}, "0:3"},
      {{"-l", "-q"}, "0:-q"},
      {{"-ql4", "-q"}, "2: 0:4 2:"},
      {{"-qql", "5"}, "2: 2: 0:5"},
      {{"--a", "x", "--a=y"}, "1:x 1:y"},
  };
  for (const Case& c : cases) {
    std::string read;
    for (const auto& given : zvsetbmp::ParseOptions(options, c.arguments)) {
      read += (read.empty() ? "" : " ") + std::to_string(given.option) + ":" + given.value;
    }
    EXPECT_EQ(read, c.read) << ::testing::PrintToString(c.arguments);
  }
  EXPECT_THROW(zvsetbmp::ParseOptions(options, {"-ql"}), zvsetbmp::UsageError);
  EXPECT_THROW(zvsetbmp::ParseOptions(options, {"-l", "1", "--lev=2"}), zvsetbmp::UsageError);

  EXPECT_EQ(zvsetbmp::UsageLines("prog", options),
            "Usage: prog [--level N] [--a-rather-long-option-name SOME-VALUE]... [--quiet]\n"
            "            [--very-long-name-for-a-flag]\n"
            "       prog -h | --help\n");
  EXPECT_EQ(zvsetbmp::OptionList(options),
            "  -l, --level N  the level.\n"
            "  --a-rather-long-option-name SOME-VALUE\n"
            "                 one line\n"
            "                 and another.\n"
            "  -q, --quiet    say less.\n"
            "  --very-long-name-for-a-flag\n"
            "                 a flag.\n"
            "  -h, --help     help.\n");
}

}  // namespace

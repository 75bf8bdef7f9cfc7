/*
 * Checks the path from command line to drive table: the parser turns arguments into options or
 * throws UsageError, and drive setup turns options and DOSBox configuration files into a table, an
 * emulator and notes, or throws DriveTableError. Most tests run a table of cases, and those on
 * drives share a fixture whose host directories are real, since links, missing files and
 * permissions have to be resolved on disk. Refusals are checked by their message, in full or in
 * part, so a change of wording in the program shows up here. The last test feeds the option parser
 * a table of its own, which keeps it independent of the program's real options.
 */
#include "zvsetbmp/commandline/commandline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/tempdrives.h"
#include "tests/unprivileged.h"
#include "zvsetbmp/commandline/drivesetup.h"

namespace {

using zvsetbmp::BuildDriveTable;
using zvsetbmp::CommandLine;
using zvsetbmp::ConfigurationPlaces;
using zvsetbmp::DriveSetup;
using zvsetbmp::DriveTableError;
using zvsetbmp::ParseCommandLine;
using zvsetbmp::SetUpDrives;

// The table as "C=DIR D=DIR".
std::string Described(const std::vector<platform::DriveMapping>& table) {
  // Each pair after the first is preceded by one space, so a table of C on /a and D on /b gives
  // "C=/a D=/b" and an empty table gives an empty string. Order is kept, which lets the tests
  // compare the order of drives as well as their directories.
  std::string described;
  for (const auto& mapping : table) {
    described += (described.empty() ? "" : " ") + std::string(1, mapping.letter) + "=" +
                 mapping.hostDirectory.string();
  }
  return described;
}

// Host directories "one" and "two", a plain file "file", and "link" pointing at "one".
class DriveTableTest : public ::testing::Test {
 protected:
  // The member drives_ is constructed before this body runs although it is declared further down,
  // so Dir() already has a root to work from here.
  DriveTableTest() {
    std::filesystem::create_directory(Dir("one"));
    std::filesystem::create_directory(Dir("two"));
    std::ofstream(Dir("file")) << "x";
    std::filesystem::create_directory_symlink(Dir("one"), Dir("link"));
  }
  std::string Dir(const std::string& name) const {
    // Only the root is made canonical. The table holds paths with links resolved, so expected
    // strings would not match where the temporary directory itself lies behind a link. The name is
    // appended as it is, so Dir("link") still names the link and Dir("missing") can name something
    // that does not exist, where canonical() would throw.
    return (std::filesystem::canonical(drives_.Root()) / name).string();
  }

  testing_support::TempDrives drives_{""};
};

TEST_F(DriveTableTest, BuildsTheTableInTheOrderGiven) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;  // letter=dir pairs, space separated
  };
  // No arguments at all give C: on the host's root. The other rows show that letters come out in
  // upper case, that the order given is kept rather than sorted (D before C), and that directories
  // are resolved: "link" becomes "one", and "one/../two/" becomes "two" without its trailing
  // slash.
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
  // Each message is only a part of the full text. The letter is compared without regard to case,
  // so "C" and "c" collide. The last row is refused because A: and B: alone leave no drive from C:
  // to Z:, while A: with Z: is accepted in the test above.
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
    // Only DriveTableError counts as a refusal; an exception of another type leaves the try block
    // and fails the test. ADD_FAILURE records the case that was wrongly accepted and lets the
    // remaining cases run.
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
  // In the second row C= replaces the directory the file mounts as C:, and F= is added after it.
  // The third row shows that --drive does not make up for a file that mounts no directory: the
  // setup is refused even though C= is given. In the last row D: is not in the file, yet giving it
  // twice with --drive is refused, so replacing works between file and option but not between two
  // options.
  const std::vector<Case> cases = {
      {"[autoexec]\nmount c " + Dir("one") + "\nmount d ~/two\n",
       {},
       "C=" + Dir("one") + " D=" + Dir("two"),
       {}},
      {"[autoexec]\nmount c " + Dir("one") + "\nimgmount e /cd.iso\n",
       {"C=" + Dir("two"), "F=" + Dir("one")},
       "C=" + Dir("two") + " F=" + Dir("one"),
       {conf + ":3: \"imgmount e /cd.iso\" mounts an image and is left out"}},
      {"[autoexec]\nimgmount d /cd.iso\n",
       {"C=" + Dir("one")},
       "no mount line of its [autoexec] section mounts a directory",
       {conf + ":2: \"imgmount d /cd.iso\" mounts an image and is left out"}},
      {"[dosbox]\nmount c " + Dir("one") + "\n", {}, "mounts a directory", {}},
      {"[autoexec]\nmount c " + Dir("missing") + "\n",
       {},
       "no mount line of its [autoexec] section mounts a directory",
       {conf + ":2: \"mount c " + Dir("missing") +
        "\" is skipped, as DOSBox 0.74-3 mounts nothing there: " + Dir("missing") +
        " does not exist"}},
      {"[autoexec]\nmount c " + Dir("one") + "\n",
       {"D=" + Dir("two"), "d=" + Dir("one")},
       "drive D: is given more than once",
       {}},
  };
  for (const Case& c : cases) {
    // Opening for output empties the file left by the case before, and the temporary stream is
    // closed at the end of this statement, so the text is on disk before SetUpDrives reads it.
    std::ofstream(conf) << c.text;
    CommandLine commandLine;
    commandLine.driveArguments = c.drives;
    commandLine.dosboxConf = conf;
    // Declared outside the try block because the notes are checked after a refusal too:
    // SetUpDrives fills in the caller's object as it goes, and the notes gathered before it throws
    // have to survive.
    DriveSetup setup;
    try {
      SetUpDrives(commandLine, ConfigurationPlaces{drives_.Root(), {}, {}}, setup);  // "~" here
      // No ADD_FAILURE is needed for a case that should be refused: if it is accepted, its table
      // is compared with the expected message and differs. In the same way a table refused by
      // mistake fails in the handler, as the message does not contain the table.
      EXPECT_EQ(Described(setup.table), c.expected) << c.text;
    } catch (const DriveTableError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
          << error.what() << " lacks " << c.expected;
    }
    EXPECT_EQ(setup.notes, c.notes) << c.text;
  }
}

// A file or directory refused says why, in the system's words.
void ExpectRefusal(const CommandLine& commandLine, const std::string& message) {
  // The empty places leave no configuration of the user's own to fall back on, so the outcome
  // depends on the command line alone. Unlike the tests above, the whole message has to match,
  // including the option named at its start.
  DriveSetup setup;
  try {
    SetUpDrives(commandLine, {}, setup);
    ADD_FAILURE() << "accepted, expected " << message;
  } catch (const DriveTableError& error) {
    EXPECT_EQ(error.what(), message);
  }
}

// Everything but the path keeps its default, so there is no --drive and no --dosbox.
CommandLine WithConf(const std::string& path) {
  CommandLine commandLine;
  commandLine.dosboxConf = path;
  return commandLine;
}

TEST_F(DriveTableTest, ConfigurationThatCannotBeReadIsRefusedWithTheReason) {
  // The three paths fail in different ways: nothing has the name, the name is a directory, and a
  // plain file stands where a directory is needed. On Linux a directory can be opened for reading
  // and fails only when it is read, so an error that comes after opening has to be reported as
  // well.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Dir("missing.conf"), "No such file or directory"},
      {Dir("one"), "Is a directory"},
      {Dir("file") + "/dosbox.conf", "Not a directory"},
  };
  for (const auto& [path, reason] : cases) {
    ExpectRefusal(WithConf(path), "--dosbox-conf " + path + ": cannot be read: " + reason);
  }
}

using DriveTableUnprivileged = testing_support::Unprivileged<DriveTableTest>;

// Mode bits do not hold back a process with root's privileges, which would read the file
// regardless, so this test needs the fixture for unprivileged runs.
TEST_F(DriveTableUnprivileged, WhatPermissionsRefuseIsRefusedWithTheReason) {
  // The file and the directory have to be made while "one" can still be entered. The configuration
  // is a valid one that mounts "two", so the permissions are the only reason left to refuse it.
  std::ofstream(Dir("one/dosbox.conf")) << "[autoexec]\nmount c " << Dir("two") << "\n";
  std::filesystem::create_directory(Dir("one/drive"));
  // The permissions are replaced, not added to. Write permission alone lacks the search permission
  // needed to reach anything below "one", so looking up either path fails before its own mode
  // matters.
  std::filesystem::permissions(Dir("one"), std::filesystem::perms::owner_write);
  ExpectRefusal(WithConf(Dir("one/dosbox.conf")),
                "--dosbox-conf " + Dir("one/dosbox.conf") + ": cannot be read: Permission denied");
  // The same obstacle met through --drive: the message repeats the whole argument, then names the
  // directory and the system's reason.
  CommandLine drive;
  drive.driveArguments = {"C=" + Dir("one/drive")};
  ExpectRefusal(drive,
                "--drive C=" + Dir("one/drive") + ": " + Dir("one/drive") + ": Permission denied");
}

// Nothing is read past 1 MiB: a larger file, /dev/zero among them, is
// refused; one of 1 MiB is read.
TEST_F(DriveTableTest, ConfigurationLargerThanOneMebibyteIsRefused) {
  // The padding alone is 1 MiB, so the two lines before it put the file over the limit by 20 bytes
  // plus the length of the directory's path.
  std::ofstream(Dir("large.conf")) << "[autoexec]\nmount c " << Dir("one") << "\n"
                                   << std::string(1024 * 1024, '#');
  // The two lines take 20 bytes plus the length of the path: 11 for the section, 8 for "mount c "
  // and 1 for the line end. Taking 30 and that length off the padding makes the file 1048566 bytes
  // whatever the temporary directory is called, which is within the limit of 1048576.
  std::ofstream(Dir("largest.conf")) << "[autoexec]\nmount c " << Dir("one") << "\n"
                                     << std::string(1024 * 1024 - 30 - Dir("one").size(), '#');
  // A device such as /dev/zero has no useful size to ask for and never reaches an end, so the
  // limit has to hold for the bytes read, not just for a size reported beforehand.
  for (const std::string& path : {std::string("/dev/zero"), Dir("large.conf")}) {
    ExpectRefusal(WithConf(path), "--dosbox-conf " + path +
                                      ": is larger than 1 MiB, more than a DOSBox configuration "
                                      "holds");
  }
  DriveSetup setup;
  SetUpDrives(WithConf(Dir("largest.conf")), {}, setup);
  EXPECT_EQ(Described(setup.table), "C=" + Dir("one"));
}

// Without --drive or --dosbox-conf the user's own configuration gives the
// drives: the first that exists of the places DOSBox and its forks keep
// theirs, named in a note when there are several; without one, or with one
// that mounts nothing, C: is the host's root.
TEST_F(DriveTableTest, TakesTheUsersOwnConfigurationWhenNoDriveIsGiven) {
  // Makes the directories on the way, then writes a configuration that mounts the given directory
  // as C:. An empty second argument leaves the [autoexec] section without a mount line.
  const auto write = [this](const std::string& file, const std::string& mounted) {
    std::filesystem::create_directories(std::filesystem::path(Dir(file)).parent_path());
    std::ofstream(Dir(file)) << "[autoexec]\n"
                             << (mounted.empty() ? "" : "mount c " + Dir(mounted)) << "\n";
  };
  // In order: the home directory, the directory of per-user configurations, and the working
  // directory, where a plain dosbox.conf is looked for.
  const ConfigurationPlaces places{Dir("home"), Dir("home/.config"), Dir("work")};
  std::filesystem::create_directories(Dir("work"));
  // Each call starts from a fresh setup and replaces the notes of the call before. The " from
  // FILE" part appears only when a configuration supplied the drives, so "C=/" alone means the
  // fallback was used.
  const auto run = [&places](std::vector<std::string>& notes) {
    DriveSetup setup;
    SetUpDrives(CommandLine{}, places, setup);
    notes = setup.notes;
    return Described(setup.table) + (setup.dosbox ? " from " + setup.dosbox->file : "");
  };
  std::vector<std::string> notes;
  EXPECT_EQ(run(notes), "C=/");
  // From here on files are added and none is removed, so each new one has to win over all those
  // before it. They mount "one" and "two" in turn, so the drive itself shows which file was read.
  write("home/.config/dosbox-x/dosbox-x-2024.03.01.conf", "one");
  write("home/.config/dosbox-x/dosbox-x-2026.08.02.conf", "two");
  EXPECT_EQ(run(notes),
            "C=" + Dir("two") + " from " + Dir("home/.config/dosbox-x/dosbox-x-2026.08.02.conf"));
  // Two versions in the same place count as one configuration, so there is no note about several.
  // Nor is there one about the emulator: the text written has nothing particular to DOSBox-X, and
  // the file's name does not decide.
  EXPECT_TRUE(notes.empty());
  write("home/.config/dosbox/dosbox-staging.conf", "one");
  EXPECT_EQ(run(notes),
            "C=" + Dir("one") + " from " + Dir("home/.config/dosbox/dosbox-staging.conf"));
  // An assertion that ends the test, since notes[0] must not be read from an empty vector. The
  // note lists one file for each place, so the older DOSBox-X file is not in it.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0],
            "several DOSBox configurations: " + Dir("home/.config/dosbox/dosbox-staging.conf") +
                " (DOSBox Staging) is taken, as the first of " +
                Dir("home/.config/dosbox/dosbox-staging.conf") + ", " +
                Dir("home/.config/dosbox-x/dosbox-x-2026.08.02.conf") +
                "; --dosbox-conf FILE takes another");
  write("home/.dosbox/dosbox-0.74-3.conf", "two");
  EXPECT_EQ(run(notes), "C=" + Dir("two") + " from " + Dir("home/.dosbox/dosbox-0.74-3.conf"));
  // The working directory comes before the home directory. Its file mounts nothing, yet the search
  // does not go on to the next one: C: falls back to the host's root. The same lack in a file
  // named with --dosbox-conf is refused instead.
  write("work/dosbox.conf", "");
  EXPECT_EQ(run(notes), "C=/");
  // The first note is the one about several configurations; the second explains the fallback.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1],
            Dir("work/dosbox.conf") +
                ": its [autoexec] section mounts no directory, so C: is the host's root, /");
}

// The emulator the names follow: the one --dosbox names, else the one the
// configuration the drives come from (given or the user's own) is written
// for, else DOSBox 0.74-3; a note says which, unless it is that default.
TEST_F(DriveTableTest, TakesTheEmulatorFromTheCommandLineOrTheConfiguration) {
  const auto conf = Dir("dosbox.conf");
  std::ofstream(conf) << "# This is the configuration file for DOSBox Staging (0.82.2).\n"
                      << "[autoexec]\nmount c " << Dir("one") << "\n";
  // The name says 0.74-3 but the text sets lfn=true, so the last case below can tell that the
  // emulator is taken from the contents and not from the name.
  const auto own = Dir("home/.dosbox/dosbox-0.74-3.conf");
  std::filesystem::create_directories(Dir("home/.dosbox"));
  std::ofstream(own) << "[dos]\nlfn=true\n[autoexec]\nmount c " << Dir("two") << "\n";
  const ConfigurationPlaces withOwn{Dir("home"), Dir("home/.config"), Dir("one")};
  using enum platform::DosEmulator;
  struct Case {
    std::optional<std::string> dosboxConf;
    std::vector<std::string> drives;
    std::optional<platform::DosEmulator> dosbox;
    platform::DosEmulator expected;
    std::vector<std::string> notes;
  };
  // In the first row --drive keeps the user's own configuration from being read, so its lfn=true
  // has no effect. The fourth row has a note although it ends at DOSBox 0.74-3: the default goes
  // without one only when it was not asked for with --dosbox.
  const std::vector<Case> cases = {
      {std::nullopt, {"C=" + Dir("one")}, std::nullopt, kDosbox074, {}},
      {std::nullopt,
       {"C=" + Dir("one")},
       kDosboxX,
       kDosboxX,
       {"names and paths as DOSBox-X gives them (--dosbox)"}},
      {conf,
       {},
       std::nullopt,
       kStaging,
       {"names and paths as DOSBox Staging gives them (" + conf + " is written for it)"}},
      {conf,
       {},
       kDosbox074,
       kDosbox074,
       {"names and paths as DOSBox 0.74-3 gives them (--dosbox)"}},
      {std::nullopt,
       {},
       std::nullopt,
       kDosboxXLongNames,
       {"names and paths as DOSBox-X with long file names gives them (" + own +
        " is written for it)"}},
  };
  for (const Case& c : cases) {
    CommandLine commandLine;
    commandLine.dosboxConf = c.dosboxConf;
    commandLine.driveArguments = c.drives;
    commandLine.dosbox = c.dosbox;
    DriveSetup setup;
    SetUpDrives(commandLine, withOwn, setup);
    EXPECT_EQ(setup.emulator, c.expected) << Described(setup.table);
    EXPECT_EQ(setup.notes, c.notes) << Described(setup.table);
  }
}

TEST(CommandLineTest, ReadsHelpVersionAndDriveOptions) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    std::vector<std::string> drives;
    // The defaults let a row stop after its drives. A row that gives only an emulator still has to
    // write std::nullopt here, as the values are matched by position.
    std::optional<std::string> dosboxConf = std::nullopt;
    std::optional<platform::DosEmulator> dosbox = std::nullopt;
  };
  using enum platform::DosEmulator;
  // Values are passed on unchecked: "--drive=" yields an empty string that the drive table refuses
  // later, and "--drive=C==/x" is split at its first "=" only. Repeating --help is harmless, and
  // --help with --version sets both.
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

// --ticks-from takes the next argument as its file unless that is an option.
TEST(CommandLineTest, ReadsTheCheckListsOptions) {
  // ticksFrom has three states: no value when the option is absent, an empty string when it is
  // given without a file, and otherwise the file's name.
  struct Case {
    std::vector<std::string> arguments;
    bool noMouse;
    std::optional<std::string> ticksFrom;
  };
  // An optional value gives way to anything that looks like an option, "--" included, whereas the
  // required value of --drive takes "--" as it stands.
  const std::vector<Case> cases = {
      {{}, false, std::nullopt},
      {{"--no-mouse"}, true, std::nullopt},
      {{"--ticks-from", "picks.dat"}, false, "picks.dat"},
      {{"--ticks-from=picks.dat", "--no-mouse"}, true, "picks.dat"},
      {{"--ticks-from"}, false, ""},
      {{"--ticks-from", "--no-mouse"}, true, ""},
      {{"--tick", "--drive", "C=/"}, false, ""},
      {{"--ticks-from", "--"}, false, ""},
  };
  for (const Case& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.noMouse, c.noMouse) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(commandLine.ticksFrom, c.ticksFrom) << ::testing::PrintToString(c.arguments);
  }
  // The outer brackets mark the option as optional, the inner ones its value. The search includes
  // the line break and indent, so it also fixes where the usage line wraps.
  EXPECT_NE(zvsetbmp::Usage().find("...\n                [--ticks-from [FILE]] [--no-mouse]\n"),
            std::string::npos);
  EXPECT_NE(zvsetbmp::Usage().find("\n  --ticks-from [FILE]\n"), std::string::npos);
}

TEST(CommandLineTest, RefusesOtherArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;  // what the message starts with
  };
  // Letters in one argument are read one by one, so "-help" passes 'h' and fails at 'e'. A
  // shortened name is reported in full once it is clear which option is meant ("--dri" as
  // '--drive') but as typed while it is ambiguous. "--=x" has an empty name, which every long name
  // starts with, and is still unrecognized rather than ambiguous. A lone "-" is an operand.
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
      {{"--ticks-from", "a", "--ticks-from"}, "option '--ticks-from' is given more than once"},
      {{"--no-mouse=yes"}, "option '--no-mouse' doesn't allow an argument"},
      {{"--ticks-from", "a", "b"}, "extra operand 'b'"},
  };
  for (const Case& c : cases) {
    try {
      ParseCommandLine(c.arguments);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.arguments);
    } catch (const zvsetbmp::UsageError& error) {
      // Only the start is compared, so the message may go on after it.
      EXPECT_TRUE(std::string_view(error.what()).starts_with(c.message))
          << error.what() << " for " << ::testing::PrintToString(c.arguments);
    }
  }
}

// Short options with values, and the help laid out from any table.
TEST(OptionParserTest, ReadsShortValuesAndListsTheTable) {
  // Options are known by their index in this table, from 0 for "level" to 5 for "very-long-value".
  // Without a letter an option has only its long form, and without a value it is a flag.
  const std::vector<zvsetbmp::OptionSpec> options = {
      {.name = "level", .letter = 'l', .value = "N", .help = "the level."},
      {.name = "a-rather-long-option-name",
       .value = "SOME-VALUE",
       .repeatable = true,
       .help = "one line\nand another."},
      {.name = "quiet", .letter = 'q', .help = "say less."},
      {.name = "very-long-name-for-a-flag", .help = "a flag."},
      {.name = "help", .letter = 'h', .onItsOwn = true, .help = "help."},
      {.name = "very-long-value", .value = "V", .onItsOwn = true, .help = "alone."},
  };
  struct Case {
    std::vector<std::string> arguments;
    std::string read;  // option:value, space separated
  };
  // In "-ql4" the flag 'q' comes first, then 'l' takes the rest of the argument, giving "2: 0:4".
  // With nothing left in the argument, as in "-qql", 'l' takes the next one, even if that is "-q".
  // The flag "quiet" may be repeated although it is not marked repeatable.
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
  // An option with a value that is not marked repeatable is refused the second time, even when one
  // use is by letter and the other by a shortened name.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"-ql"}, "option requires an argument -- 'l'"},
      {{"-l", "1", "--lev=2"}, "option '--level' is given more than once"},
      {{"--very"},
       "option '--very' is ambiguous; possibilities: "
       "'--very-long-name-for-a-flag' '--very-long-value'"},
  };
  for (const auto& [arguments, message] : refused) {
    try {
      zvsetbmp::ParseOptions(options, arguments);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(arguments);
    } catch (const zvsetbmp::UsageError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }

  // The first line is 77 characters long and the next option needs 30 more with its space, so it
  // moves down and is indented by 12, the width of "Usage: prog ". Options marked onItsOwn get a
  // line each, and only there is a letter shown.
  EXPECT_EQ(zvsetbmp::UsageLines("prog", options),
            "Usage: prog [--level N] [--a-rather-long-option-name SOME-VALUE]... [--quiet]\n"
            "            [--very-long-name-for-a-flag]\n"
            "       prog -h | --help\n"
            "       prog --very-long-value V\n");
  // Help starts after 17 characters: "  -l, --level N" takes 15 and two spaces follow. An entry
  // too long for that has its help on the next line at the same indent, as do further lines of a
  // help text.
  EXPECT_EQ(zvsetbmp::OptionList(options),
            "  -l, --level N  the level.\n"
            "  --a-rather-long-option-name SOME-VALUE\n"
            "                 one line\n"
            "                 and another.\n"
            "  -q, --quiet    say less.\n"
            "  --very-long-name-for-a-flag\n"
            "                 a flag.\n"
            "  -h, --help     help.\n"
            "  --very-long-value V\n"
            "                 alone.\n");
}

}  // namespace

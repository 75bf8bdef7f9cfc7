#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dosemulator.h"
#include "zvsetbmp/commandline/drivetable.h"
#include "zvsetbmp/commandline/optionparser.h"

namespace zvsetbmp {

// What the command line asks for.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::vector<std::string> driveArguments;      // each "C=DIR", in the order given
  std::optional<std::string> dosboxConf;        // a DOSBox configuration file
  std::optional<platform::DosEmulator> dosbox;  // the emulator --dosbox names
};

// Reads the options of the table in commandline.cpp (--help, --version,
// --drive, --dosbox-conf, --dosbox) as getopt_long does; a command line that
// breaks their rules, or names no emulator --dosbox knows, is a UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The drive table the command line asks for: the directories its DOSBox
// configuration file mounts, if it names one, with the --drive arguments
// added or in place of a letter mounted there. Each mount the file has that
// the program leaves out adds a line to notes. A file that cannot be read or
// mounts no directory is a DriveTableError; home stands for "~" in it.
std::vector<platform::DriveMapping> DriveTableOf(const CommandLine& commandLine,
                                                 std::string_view home,
                                                 std::vector<std::string>& notes);

// The emulator whose names, order and longest path the drives follow: the
// one --dosbox names, else the one the --dosbox-conf file is written for,
// else DOSBox 0.74-3. Where it is not that default, a line of notes names it
// and why. A file that cannot be read is a DriveTableError.
platform::DosEmulator EmulatorOf(const CommandLine& commandLine, std::vector<std::string>& notes);

// What --help prints.
std::string Usage();

}  // namespace zvsetbmp

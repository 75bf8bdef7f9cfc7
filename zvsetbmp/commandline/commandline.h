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
  bool noMouse = false;                         // the mouse stays the terminal's own
  // --ticks-from: the random-pick file whose images start ticked; the empty
  // text for the one the save step proposes.
  std::optional<std::string> ticksFrom;
};

// Reads the options of the table in commandline.cpp (--help, --version,
// --dosbox, --drive, --dosbox-conf, --ticks-from, --no-mouse) as getopt_long
// does; a command line that breaks their rules, or names no emulator --dosbox
// knows, is a UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
std::string Usage();

}  // namespace zvsetbmp

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zvsetbmp/commandline/drivetable.h"

namespace zvsetbmp {

// What the command line asks for.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::vector<std::string> driveArguments;  // each "C=DIR", in the order given
  std::optional<std::string> dosboxConf;    // a DOSBox configuration file
};

// Reads "-h" or "--help", "--version", "--drive C=DIR", "--dosbox-conf FILE"
// (once) and the "--option=VALUE" forms; anything else is a DriveTableError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
inline constexpr std::string_view kUsage =
    "Usage: zvsetbmp [--dosbox-conf FILE] [--drive L=DIR]...\n"
    "       zvsetbmp -h | --help\n"
    "       zvsetbmp --version\n"
    "\n"
    "Zarvonel Random-Pick File Generator: scans the drives you tick for BMP images,\n"
    "saves the ones you pick as a random-pick file (WALPAPER.DAT) and can write a\n"
    "batch file (ZV.BAT) that runs Zarvonel and then Windows.\n"
    "\n"
    "  --dosbox-conf FILE\n"
    "                 the drives that the DOSBox configuration FILE mounts in its\n"
    "                 [autoexec] section, read as DOSBox runs it (imgmount drives\n"
    "                 are left out, and each mount DOSBox would skip is noted).\n"
    "  --drive L=DIR  DOS drive L: (A to Z) is the host directory DIR; give it once\n"
    "                 for each drive. With --dosbox-conf it adds a drive or takes\n"
    "                 the place of the one of that letter.\n"
    "  -h, --help     show this text and exit.\n"
    "  --version      show the program's name and version and exit.\n"
    "\n"
    "Without --dosbox-conf or --drive, the drives are those of your own DOSBox\n"
    "configuration (./dosbox.conf, ~/.dosbox/dosbox-0.74-3.conf, DOSBox Staging's\n"
    "or DOSBox-X's); without one, C: is the host's root, /: a scan walks the whole\n"
    "host and the batch step's defaults write in /.\n"
    "\n"
    "It needs a terminal of at least 80x25. More in zvsetbmp(1).\n";

}  // namespace zvsetbmp

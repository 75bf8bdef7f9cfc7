#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zvsetbmp/drivetable.h"

namespace zvsetbmp {

// What the command line asks for.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::vector<std::string> driveArguments;  // each "C=DIR", in the order given
};

// Reads "-h" or "--help", "--version", "--drive C=DIR" and "--drive=C=DIR";
// anything else is a DriveTableError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
inline constexpr std::string_view kUsage =
    "Usage: zvsetbmp [--drive L=DIR]...\n"
    "       zvsetbmp -h | --help\n"
    "       zvsetbmp --version\n"
    "\n"
    "Zarvonel Random-Pick File Generator: scans the drives you tick for BMP images,\n"
    "saves the ones you pick as a random-pick file (WALPAPER.DAT) and can write a\n"
    "batch file (ZV.BAT) that runs Zarvonel and then Windows.\n"
    "\n"
    "  --drive L=DIR  DOS drive L: (A to Z) is the host directory DIR; give it once\n"
    "                 for each drive. Without it, C: is the host's root, /: a scan\n"
    "                 walks the whole host and the batch step's defaults write in /.\n"
    "  -h, --help     show this text and exit.\n"
    "  --version      show the program's name and version and exit.\n"
    "\n"
    "It needs a terminal of at least 80x25. More in zvsetbmp(1).\n";

}  // namespace zvsetbmp

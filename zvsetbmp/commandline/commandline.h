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
  bool noMouse = false;                     // the mouse stays the terminal's own
  // --ticks-from: the random-pick file whose images start ticked; the empty
  // text for the one the save step proposes.
  std::optional<std::string> ticksFrom;
};

// Reads "-h" or "--help", "--version", "--drive C=DIR", "--dosbox-conf FILE"
// (once), "--no-mouse", "--ticks-from [FILE]" (once; FILE when the next
// argument is no option) and the "--option=VALUE" forms; anything else is a
// DriveTableError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The drive table the command line asks for: the directories its DOSBox
// configuration file mounts, if it names one, with the --drive arguments
// added or in place of a letter mounted there. Each mount the file has that
// the program leaves out adds a line to notes. A file that cannot be read or
// mounts no directory is a DriveTableError; home stands for "~" in it.
std::vector<platform::DriveMapping> DriveTableOf(const CommandLine& commandLine,
                                                 std::string_view home,
                                                 std::vector<std::string>& notes);

// What --help prints.
inline constexpr std::string_view kUsage =
    "Usage: zvsetbmp [--dosbox-conf FILE] [--drive L=DIR]... [--ticks-from [FILE]]\n"
    "                [--no-mouse]\n"
    "       zvsetbmp -h | --help\n"
    "       zvsetbmp --version\n"
    "\n"
    "Zarvonel Random-Pick File Generator: scans the drives you tick for BMP images,\n"
    "saves the ones you pick as a random-pick file (WALPAPER.DAT) and can write a\n"
    "batch file (ZV.BAT) that runs Zarvonel and then Windows.\n"
    "\n"
    "  --dosbox-conf FILE\n"
    "                 the drives that the DOSBox configuration FILE mounts in its\n"
    "                 [autoexec] section (imgmount drives are left out).\n"
    "  --drive L=DIR  DOS drive L: (A to Z) is the host directory DIR; give it once\n"
    "                 for each drive. With --dosbox-conf it adds a drive or takes\n"
    "                 the place of the one of that letter.\n"
    "  --ticks-from [FILE]\n"
    "                 the image list starts with the images of the random-pick\n"
    "                 file FILE ticked and the rest unticked; without FILE, of the\n"
    "                 one the save step proposes (WALPAPER.DAT in the directory\n"
    "                 the program starts in), if there is one.\n"
    "  --no-mouse     leave the mouse to the terminal (its own selection) instead\n"
    "                 of taking clicks and the wheel in the check lists.\n"
    "  -h, --help     show this text and exit.\n"
    "  --version      show the program's name and version and exit.\n"
    "\n"
    "Without --dosbox-conf or --drive, C: is the host's root, /: a scan walks the\n"
    "whole host and the batch step's defaults write in /.\n"
    "\n"
    "It needs a terminal of at least 80x25. More in zvsetbmp(1).\n";

}  // namespace zvsetbmp

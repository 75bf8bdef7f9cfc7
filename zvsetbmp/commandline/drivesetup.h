#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dosemulator.h"
#include "platform/drives/dosfiles.h"
#include "zvsetbmp/commandline/commandline.h"
#include "zvsetbmp/commandline/userconf.h"

namespace zvsetbmp {

// The drive table a run starts with, and what it tells the user.
struct DriveSetup {
  std::vector<platform::DriveMapping> table;
  // Start-up notes: what a DOSBox configuration leaves out or skips, which
  // configuration was taken. They are shown before the run and again after.
  std::vector<std::string> notes;
  // The DOSBox configuration the drives come from, if they do.
  struct Dosbox {
    std::string file;
    std::string path;  // the PATH its [autoexec] leaves DOS with
  };
  std::optional<Dosbox> dosbox;
  // The emulator whose names, order and longest path the drives follow.
  platform::DosEmulator emulator = platform::DosEmulator::kDosbox074;
};

// The drive table the command line asks for. With --dosbox-conf, the drives
// its file mounts, the --drive arguments added or in place of a letter
// mounted there; with --drive alone, those; with neither, the user's own
// DOSBox configuration (the first of UserConfigurations, a note naming it
// when there are several), else C: over the host's root. A file named by
// --dosbox-conf that cannot be read or mounts no directory is a
// DriveTableError, with setup's notes holding what was noted before; a
// user's configuration that mounts nothing gives the host's root, with a
// note.
// The emulator is the one --dosbox names, else the one the configuration the
// drives come from is written for (see EmulatorOfConfiguration), else DOSBox
// 0.74-3; where --dosbox names it or it is not that default, the first note
// names it and why.
void SetUpDrives(const CommandLine& commandLine, const ConfigurationPlaces& places,
                 DriveSetup& setup);

}  // namespace zvsetbmp

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dosemulator.h"
#include "zvsetbmp/commandline/drivetable.h"

namespace zvsetbmp {

// What an emulator's reading of its configuration file depends on.
struct EmulatorRules {
  std::string_view name;                       // as notes name it: "DOSBox 0.74-3"
  std::span<const std::string_view> sections;  // the sections it knows, lower case
};

// DOSBox 0.74-3, Debian's dosbox.
extern const EmulatorRules kDosbox074;
// DOSBox Staging: the same reading over the sections it knows.
extern const EmulatorRules kDosboxStaging;

// The rules of the emulator's reading: DOSBox Staging's for it, 0.74-3's for
// the others (DOSBox-X among them).
const EmulatorRules& RulesOf(platform::DosEmulator emulator);

// What a DOSBox configuration file mounts at start: its [autoexec] section
// as DOSBox runs it.
struct DosboxMounts {
  // The drives mounted when the section ends, in the order mounted; each
  // directory exists.
  std::vector<DriveRequest> drives;
  // What DOSBox would not mount, and what the program leaves out: "FILE:LINE:
  // ..." with the line and why.
  std::vector<std::string> notes;
  // The PATH the section leaves DOS with; DOSBox's own is Z:\.
  std::string path = "Z:\\";
};

// Reads the text of the configuration file fileName as the emulator does:
// lines trimmed, "#" and "%" lines skipped, a section name in either case
// starting a section only when the emulator knows it (another leaves the
// lines in the section before). The lines of [autoexec] run as the shell
// runs them (see ReadShellLine) up to an EXIT: MOUNT mounts a drive (see
// RunMount) or takes one back, a mount that DOSBox would refuse is skipped
// with a note, IMGMOUNT is left out with a note, "C:" changes the current
// drive, SET and PATH change the variables. home stands for "~".
DosboxMounts ReadDosboxMounts(std::string_view text, std::string_view fileName,
                              std::string_view home, const EmulatorRules& rules = kDosbox074);

}  // namespace zvsetbmp

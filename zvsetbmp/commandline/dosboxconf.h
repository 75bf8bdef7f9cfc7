#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zvsetbmp/commandline/drivetable.h"

namespace zvsetbmp {

// What a DOSBox configuration file mounts at start: the mount lines of its
// [autoexec] section.
struct DosboxMounts {
  // Each letter's first directory mount, in the order of the lines.
  std::vector<DriveRequest> drives;
  // The image mounts (imgmount), which the program leaves out: "FILE:LINE:
  // imgmount d is an image and is left out".
  std::vector<std::string> leftOut;
};

// Reads the text of the configuration file fileName as DOSBox does: lines
// trimmed, "#" and "%" lines skipped everywhere, section names in either
// case. In [autoexec], "mount L DIR" (or "L:"; "@" before it; DIR quoted when
// it holds blanks; "~" for home) mounts a drive; its options (-t, -label,
// -size, -freesize, -usecd, -ioctl, ...) are passed over; "mount -u L" takes
// a mount back. Other commands, rem lines and lines of other sections count
// for nothing.
DosboxMounts ReadDosboxMounts(std::string_view text, std::string_view fileName,
                              std::string_view home);

}  // namespace zvsetbmp

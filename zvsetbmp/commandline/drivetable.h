#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos/dosname.h"
#include "platform/drives/dosfiles.h"

namespace zvsetbmp {

// A drive table or command line that cannot be used; what() says why.
class DriveTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether c names a DOS drive, in either case: a to z or A to Z.
constexpr bool IsDriveLetter(char c) {
  const char upper = platform::AsciiUpper(c);
  return upper >= 'A' && upper <= 'Z';
}

// A drive asked for, before its directory is checked.
struct DriveRequest {
  char letter = 'C';      // in either case
  std::string directory;  // as given
  std::string origin;     // what a complaint names: "--drive C=DIR", "FILE:LINE"
};

// The drive table from "C=DIR" arguments, or C: over the host's root when there
// are none. Letters may be given in either case; every DIR must be an existing
// directory (stored as its canonical path), no letter may come twice, and one
// drive at least must lie in C: to Z:, the drives the program uses.
std::vector<platform::DriveMapping> BuildDriveTable(const std::vector<std::string>& driveArguments);

// The same over the drives a configuration file mounts: an argument for a
// letter mounted there takes its place, the others are added after them.
std::vector<platform::DriveMapping> BuildDriveTable(const std::vector<DriveRequest>& mounted,
                                                    const std::vector<std::string>& driveArguments);

}  // namespace zvsetbmp

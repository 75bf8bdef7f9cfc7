#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfiles.h"

namespace platform {

// A drive table or command line that cannot be used; what() says why.
class DriveTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the command line asks for.
struct CommandLine {
  bool help = false;
  std::vector<std::string> driveArguments;  // each "C=DIR", in the order given
};

// Reads "--help", "--drive C=DIR" and "--drive=C=DIR"; anything else is an error.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The drive table from "C=DIR" arguments, or C: over the host's root when there
// are none. Letters may be given in either case; every DIR must be an existing
// directory (stored as its canonical path), no letter may come twice, and one
// drive at least must lie in C: to Z:, the drives the program uses.
std::vector<DriveMapping> BuildDriveTable(const std::vector<std::string>& driveArguments);

}  // namespace platform

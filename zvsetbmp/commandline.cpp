/*
 * Turns the argument list into a CommandLine in one pass from left to right and throws at the
 * first argument it does not know. Drive values are collected as text, so their C=DIR form is not
 * checked here.
 */
#include "zvsetbmp/commandline.h"

#include <string>

namespace zvsetbmp {

namespace {

constexpr std::string_view kDriveOption = "--drive";

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h" || argument == "--help") {
      commandLine.help = true;
    } else if (argument == "--version") {
      commandLine.version = true;
    } else if (argument == kDriveOption) {
      if (i + 1 == arguments.size()) {
        throw DriveTableError("--drive needs an argument of the form C=DIR");
      }
      // Stepping i past the value keeps it from being read as an option: "--drive --help" stores
      // "--help" as a drive.
      commandLine.driveArguments.push_back(arguments[++i]);
    } else if (argument.starts_with(std::string(kDriveOption) + "=")) {
      // Drops the 8 characters of "--drive=", so "--drive=C=/dos" stores "C=/dos".
      commandLine.driveArguments.push_back(argument.substr(kDriveOption.size() + 1));
    } else {
      throw DriveTableError("unknown argument: " + argument + " (see --help)");
    }
  }
  return commandLine;
}

}  // namespace zvsetbmp

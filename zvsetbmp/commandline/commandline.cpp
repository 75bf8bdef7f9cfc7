#include "zvsetbmp/commandline/commandline.h"

#include <string>

namespace zvsetbmp {

namespace {

constexpr std::string_view kDriveOption = "--drive";
constexpr std::string_view kDosboxConfOption = "--dosbox-conf";

// The value of option in arguments[i] ("--option VALUE" or "--option=VALUE"),
// moving i past it; nothing when arguments[i] is another argument.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, std::size_t& i,
                                       std::string_view option, std::string_view form) {
  const std::string& argument = arguments[i];
  if (argument == option) {
    if (i + 1 == arguments.size()) {
      throw DriveTableError(std::string(option) + " needs an argument of the form " +
                            std::string(form));
    }
    return arguments[++i];
  }
  if (argument.starts_with(std::string(option) + "=")) {
    return argument.substr(option.size() + 1);
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h" || argument == "--help") {
      commandLine.help = true;
    } else if (argument == "--version") {
      commandLine.version = true;
    } else if (auto drive = OptionValue(arguments, i, kDriveOption, "C=DIR")) {
      commandLine.driveArguments.push_back(std::move(*drive));
    } else if (auto conf = OptionValue(arguments, i, kDosboxConfOption, "FILE")) {
      if (commandLine.dosboxConf) {
        throw DriveTableError(std::string(kDosboxConfOption) + " is given more than once");
      }
      commandLine.dosboxConf = std::move(*conf);
    } else {
      throw DriveTableError("unknown argument: " + argument + " (see --help)");
    }
  }
  return commandLine;
}

}  // namespace zvsetbmp

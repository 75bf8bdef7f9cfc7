#include "zvsetbmp/commandline/commandline.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zvsetbmp/commandline/dosboxconf.h"

namespace zvsetbmp {

namespace {

constexpr std::string_view kDriveOption = "--drive";
constexpr std::string_view kDosboxConfOption = "--dosbox-conf";
constexpr std::string_view kTicksFromOption = "--ticks-from";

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

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file || std::filesystem::is_directory(path)) {
    throw DriveTableError(std::string(kDosboxConfOption) + " " + path + ": cannot be read");
  }
  return text.str();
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
    } else if (argument == "--no-mouse") {
      commandLine.noMouse = true;
    } else if (argument == kTicksFromOption ||
               argument.starts_with(std::string(kTicksFromOption) + "=")) {
      if (commandLine.ticksFrom) {
        throw DriveTableError(std::string(kTicksFromOption) + " is given more than once");
      }
      if (argument != kTicksFromOption) {
        commandLine.ticksFrom = argument.substr(kTicksFromOption.size() + 1);
      } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
        commandLine.ticksFrom = arguments[++i];
      } else {
        commandLine.ticksFrom = std::string();
      }
    } else {
      throw DriveTableError("unknown argument: " + argument + " (see --help)");
    }
  }
  return commandLine;
}

std::vector<platform::DriveMapping> DriveTableOf(const CommandLine& commandLine,
                                                 std::string_view home,
                                                 std::vector<std::string>& notes) {
  if (!commandLine.dosboxConf) {
    return BuildDriveTable(commandLine.driveArguments);
  }
  const auto& path = *commandLine.dosboxConf;
  const auto mounts = ReadDosboxMounts(ReadFile(path), path, home);
  notes.insert(notes.end(), mounts.leftOut.begin(), mounts.leftOut.end());
  if (mounts.drives.empty()) {
    throw DriveTableError(std::string(kDosboxConfOption) + " " + path +
                          ": no mount line of its [autoexec] section mounts a directory");
  }
  return BuildDriveTable(mounts.drives, commandLine.driveArguments);
}

}  // namespace zvsetbmp

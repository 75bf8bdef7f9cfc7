#include "zvsetbmp/commandline/commandline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/system/uniquefd.h"
#include "zvsetbmp/commandline/dosboxconf.h"

namespace zvsetbmp {

namespace {

constexpr std::string_view kDosboxConfOption = "--dosbox-conf";

// One option and what it sets in CommandLine. An option is added here, with
// its field in CommandLine; the parser and --help take it from this table.
struct CommandLineOption {
  OptionSpec spec;
  void (*apply)(CommandLine& commandLine, std::string value);
};

constexpr std::array kOptions = {
    CommandLineOption{{.name = "dosbox-conf",
                       .value = "FILE",
                       .help = "the drives that the DOSBox configuration FILE mounts in its\n"
                               "[autoexec] section (imgmount drives are left out)."},
                      [](CommandLine& commandLine, std::string value) {
                        commandLine.dosboxConf = std::move(value);
                      }},
    CommandLineOption{{.name = "drive",
                       .value = "L=DIR",
                       .repeatable = true,
                       .help = "DOS drive L: (A to Z) is the host directory DIR; give it once\n"
                               "for each drive. With --dosbox-conf it adds a drive or takes\n"
                               "the place of the one of that letter."},
                      [](CommandLine& commandLine, std::string value) {
                        commandLine.driveArguments.push_back(std::move(value));
                      }},
    CommandLineOption{{.name = "ticks-from",
                       .value = "FILE",
                       .valueOptional = true,
                       .help = "the image list starts with the images of the random-pick\n"
                               "file FILE ticked and the rest unticked; without FILE, of the\n"
                               "one the save step proposes (WALPAPER.DAT in the directory\n"
                               "the program starts in), if there is one."},
                      [](CommandLine& commandLine, std::string value) {
                        commandLine.ticksFrom = std::move(value);
                      }},
    CommandLineOption{{.name = "no-mouse",
                       .help = "leave the mouse to the terminal (its own selection) instead\n"
                               "of taking clicks and the wheel in the check lists."},
                      [](CommandLine& commandLine, std::string) { commandLine.noMouse = true; }},
    CommandLineOption{
        {.name = "help", .letter = 'h', .onItsOwn = true, .help = "show this text and exit."},
        [](CommandLine& commandLine, std::string) { commandLine.help = true; }},
    CommandLineOption{{.name = "version",
                       .onItsOwn = true,
                       .help = "show the program's name, version and licence and exit."},
                      [](CommandLine& commandLine, std::string) { commandLine.version = true; }},
};

constexpr auto kSpecs = [] {
  std::array<OptionSpec, kOptions.size()> specs{};
  std::transform(kOptions.begin(), kOptions.end(), specs.begin(),
                 [](const CommandLineOption& option) { return option.spec; });
  return specs;
}();

// The whole of the file at path; one that cannot be read is refused with the
// system's reason.
std::string ReadFile(const std::string& path) {
  const auto refuse = [&path](int error) {
    throw DriveTableError(std::string(kDosboxConfOption) + " " + path +
                          ": cannot be read: " + std::strerror(error));
  };
  const platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (!file || ::fstat(file.Get(), &status) != 0) {
    refuse(errno);
  }
  if (S_ISDIR(status.st_mode)) {
    refuse(EISDIR);
  }
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(file.Get(), buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno != EINTR) {
        refuse(errno);
      }
      continue;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  for (GivenOption& given : ParseOptions(kSpecs, arguments)) {
    kOptions[given.option].apply(commandLine, std::move(given.value));
  }
  return commandLine;
}

std::string Usage() {
  return UsageLines("zvsetbmp", kSpecs) +
         "\n"
         "Zarvonel Random-Pick File Generator: scans the drives you tick for BMP images,\n"
         "saves the ones you pick as a random-pick file (WALPAPER.DAT) and can write a\n"
         "batch file (ZV.BAT) that runs Zarvonel and then Windows.\n"
         "\n" +
         OptionList(kSpecs) +
         "\n"
         "Without --dosbox-conf or --drive, C: is the host's root, /: a scan walks the\n"
         "whole host and the batch step's defaults write in /.\n"
         "\n"
         "It needs a terminal of at least 80x25. More in zvsetbmp(1).\n";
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

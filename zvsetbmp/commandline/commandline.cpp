#include "zvsetbmp/commandline/commandline.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zvsetbmp/commandline/confemulator.h"
#include "zvsetbmp/commandline/conftext.h"
#include "zvsetbmp/commandline/dosboxconf.h"

namespace zvsetbmp {

namespace {

constexpr std::string_view kDosboxConfOption = "--dosbox-conf";

// The emulators --dosbox names.
struct EmulatorWord {
  std::string_view word;
  platform::DosEmulator emulator;
};
constexpr std::array kEmulatorWords = {
    EmulatorWord{"0.74", platform::DosEmulator::kDosbox074},
    EmulatorWord{"staging", platform::DosEmulator::kStaging},
    EmulatorWord{"x", platform::DosEmulator::kDosboxX},
    EmulatorWord{"x-lfn", platform::DosEmulator::kDosboxXLongNames},
};

platform::DosEmulator EmulatorNamed(const std::string& word) {
  const auto lower = Lower(word);
  const auto* found = std::find_if(kEmulatorWords.begin(), kEmulatorWords.end(),
                                   [&](const EmulatorWord& known) { return known.word == lower; });
  if (found == kEmulatorWords.end()) {
    throw UsageError("invalid argument '" + word +
                     "' for '--dosbox'; valid arguments are '0.74', 'staging', 'x', 'x-lfn'");
  }
  return found->emulator;
}

// One option and what it sets in CommandLine. An option is added here, with
// its field in CommandLine; the parser and --help take it from this table.
struct CommandLineOption {
  OptionSpec spec;
  void (*apply)(CommandLine& commandLine, std::string value);
};

constexpr std::array kOptions = {
    CommandLineOption{{.name = "dosbox",
                       .value = "NAME",
                       .help = "the DOS emulator whose names, order and longest path (81\n"
                               "characters; DOSBox-X 256) the drives follow: 0.74 (DOSBox\n"
                               "0.74-3), staging (DOSBox Staging 0.82), x (DOSBox-X) or x-lfn\n"
                               "(DOSBox-X with lfn=true). Default: the one the configuration\n"
                               "file is written for; with --drive alone, 0.74."},
                      [](CommandLine& commandLine, std::string value) {
                        commandLine.dosbox = EmulatorNamed(value);
                      }},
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
    CommandLineOption{
        {.name = "help", .letter = 'h', .onItsOwn = true, .help = "show this text and exit."},
        [](CommandLine& commandLine, std::string) { commandLine.help = true; }},
    CommandLineOption{{.name = "version",
                       .onItsOwn = true,
                       .help = "show the program's name and version and exit."},
                      [](CommandLine& commandLine, std::string) { commandLine.version = true; }},
};

constexpr auto kSpecs = [] {
  std::array<OptionSpec, kOptions.size()> specs{};
  std::transform(kOptions.begin(), kOptions.end(), specs.begin(),
                 [](const CommandLineOption& option) { return option.spec; });
  return specs;
}();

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
         "whole host and the batch step's defaults write in /; names are DOSBox\n"
         "0.74-3's.\n"
         "\n"
         "It needs a terminal of at least 80x25. More in zvsetbmp(1).\n";
}

platform::DosEmulator EmulatorOf(const CommandLine& commandLine, std::vector<std::string>& notes) {
  const auto named = [&notes](platform::DosEmulator emulator, const std::string& why) {
    notes.push_back("names and paths as " + std::string(platform::DosEmulatorName(emulator)) +
                    " gives them (" + why + ")");
    return emulator;
  };
  if (commandLine.dosbox) {
    return named(*commandLine.dosbox, "--dosbox");
  }
  if (!commandLine.dosboxConf) {
    return platform::DosEmulator::kDosbox074;
  }
  const auto& path = *commandLine.dosboxConf;
  return named(EmulatorOfConfiguration(ReadFile(path)), path + " is written for it");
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

/*
 * Turns the arguments into a CommandLine through one table, kOptions, whose entries pair an
 * option's description with a function that stores its value. ParseOptions reads the arguments
 * against the descriptions in kSpecs and hands back options by index; ParseCommandLine uses that
 * index to call the matching function in kOptions. Usage builds its usage lines and option list
 * from the same kSpecs, so parser and help work from one set of options. The two arrays must
 * therefore keep the same order and length.
 */
#include "zvsetbmp/commandline/commandline.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "zvsetbmp/commandline/conftext.h"

namespace zvsetbmp {

namespace {

// The emulators --dosbox names.
struct EmulatorWord {
  // Has to be in lower case: EmulatorNamed lowers what the user typed before it compares, so an
  // entry with a capital would never match.
  std::string_view word;
  platform::DosEmulator emulator;
};
constexpr std::array kEmulatorWords = {
    EmulatorWord{"0.74", platform::DosEmulator::kDosbox074},
    EmulatorWord{"staging", platform::DosEmulator::kStaging},
    EmulatorWord{"x", platform::DosEmulator::kDosboxX},
    EmulatorWord{"x-lfn", platform::DosEmulator::kDosboxXLongNames},
};

// Takes the word in either case, so "X-LFN" gives kDosboxXLongNames, but the whole word has to
// match: "0.74-3" is refused.
platform::DosEmulator EmulatorNamed(const std::string& word) {
  const auto lower = Lower(word);
  const auto* found = std::find_if(kEmulatorWords.begin(), kEmulatorWords.end(),
                                   [&](const EmulatorWord& known) { return known.word == lower; });
  if (found == kEmulatorWords.end()) {
    // The message quotes the word as typed, not lowered. Its list of valid words is written out by
    // hand and has to follow kEmulatorWords.
    throw UsageError("invalid argument '" + word +
                     "' for '--dosbox'; valid arguments are '0.74', 'staging', 'x', 'x-lfn'");
  }
  return found->emulator;
}

// One option and what it sets in CommandLine. An option is added here, with
// its field in CommandLine; the parser and --help take it from this table.
struct CommandLineOption {
  OptionSpec spec;
  // A plain function pointer, so a lambda in the table can capture nothing and reaches the result
  // through commandLine. The value is passed by value so that an entry may move it on.
  void (*apply)(CommandLine& commandLine, std::string value);
};

// An entry's position identifies it: GivenOption::option is an index into this order, where 0 is
// dosbox and 2 is drive. Entries may change places, as kSpecs is derived from the table.
constexpr std::array kOptions = {
    CommandLineOption{{.name = "dosbox",
                       .value = "NAME",
                       .help = "the DOS emulator whose names, order and longest path (81\n"
                               "characters; DOSBox-X 256) the drives follow: 0.74 (DOSBox\n"
                               "0.74-3), staging (DOSBox Staging 0.82), x (DOSBox-X) or x-lfn\n"
                               "(DOSBox-X with lfn=true). Default: the one the configuration\n"
                               "file is written for; with --drive alone, 0.74."},
                      [](CommandLine& commandLine, std::string value) {
                        // EmulatorNamed may throw UsageError from here, so an option that
                        // ParseOptions has accepted can still be refused for its value.
                        commandLine.dosbox = EmulatorNamed(value);
                      }},
    CommandLineOption{{.name = "dosbox-conf",
                       .value = "FILE",
                       .help = "the drives that the DOSBox configuration FILE mounts in its\n"
                               "[autoexec] section, read as DOSBox runs it (imgmount drives\n"
                               "are left out, and each mount DOSBox would skip is noted)."},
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
                        // Appends where the other entries assign, so several drives add up in the
                        // order given.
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
                        // An empty value still sets the optional, which keeps the option without
                        // FILE apart from nullopt, the option not given at all.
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

// The descriptions alone, copied at compile time in table order, because the parser and the help
// functions need no apply functions. Entry i here describes entry i of kOptions.
constexpr auto kSpecs = [] {
  std::array<OptionSpec, kOptions.size()> specs{};
  std::transform(kOptions.begin(), kOptions.end(), specs.begin(),
                 [](const CommandLineOption& option) { return option.spec; });
  return specs;
}();

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  for (GivenOption& given : ParseOptions(kSpecs, arguments)) {
    // The index was made against kSpecs and holds for kOptions because both have the same order.
    // The value can be moved out, as the list is not read again.
    kOptions[given.option].apply(commandLine, std::move(given.value));
  }
  return commandLine;
}

// The prose around the generated parts is fixed text, so a change to the default drives has to be
// made here by hand.
std::string Usage() {
  return UsageLines("zvsetbmp", kSpecs) +
         "\n"
         "Zarvonel Random-Pick File Generator: scans the drives you tick for BMP images,\n"
         "saves the ones you pick as a random-pick file (WALPAPER.DAT) and can write a\n"
         "batch file (ZV.BAT) that runs Zarvonel and then Windows.\n"
         "\n" +
         OptionList(kSpecs) +
         "\n"
         "Without --dosbox-conf or --drive, the drives are those of your own DOSBox\n"
         "configuration (./dosbox.conf, ~/.dosbox/dosbox-0.74-3.conf, DOSBox Staging's\n"
         "or DOSBox-X's); without one, C: is the host's root, /: a scan walks the whole\n"
         "host and the batch step's defaults write in /, and names are DOSBox 0.74-3's.\n"
         "\n"
         "It needs a terminal of at least 80x25. More in zvsetbmp(1).\n";
}

}  // namespace zvsetbmp

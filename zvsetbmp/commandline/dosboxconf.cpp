/*
 * Replays the [autoexec] section of a DOSBox configuration to find which host directories end up
 * as drives. AutoexecLines picks the section's lines with their numbers, ReadShellLine turns each
 * into a command, and ReadDosboxMounts carries it out on a simulated shell, handing MOUNT lines to
 * RunMount. Variables, the current drive and the mounted letters carry over from line to line, so
 * the lines must be run in file order. Whatever is left out is recorded as a note with the file
 * name, line number and text.
 */
#include "zvsetbmp/commandline/dosboxconf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/dos/dosname.h"
#include "zvsetbmp/commandline/conftext.h"
#include "zvsetbmp/commandline/dosboxmount.h"
#include "zvsetbmp/commandline/dosboxshell.h"

namespace zvsetbmp {

namespace {

// Names are in lower case, as AutoexecLines lowers a header before it looks it up. A missing name
// would make its lines count as part of the section before.
constexpr std::array<std::string_view, 14> kDosbox074Sections = {
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec"};

// DOSBox Staging 0.82's, as its release builds have them (with FluidSynth and
// MT-32, without the debugger's [debug] and [log]).
constexpr std::array<std::string_view, 24> kStagingSections = {
    "sdl",      "dosbox", "render", "composite",  "cpu",        "voodoo",
    "capture",  "mouse",  "mixer",  "midi",       "fluidsynth", "mt32",
    "sblaster", "gus",    "imfc",   "innovation", "speaker",    "reelmagic",
    "joystick", "serial", "dos",    "ipx",        "ethernet",   "autoexec"};

// The blanks DOSBox trims a configuration line of.
constexpr std::string_view kTrimmed = " \r\t\f\n";

// A line as DOSBox trims it: a line of blanks stays as it is.
std::string_view DosboxTrimmed(std::string_view line) {
  // Unlike Trimmed in conftext.h, this also strips form feeds and does not shorten a line of
  // blanks to nothing.
  const auto first = line.find_first_not_of(kTrimmed);
  if (first == std::string_view::npos) {
    return line;  // a line of blanks stays as it is
  }
  return line.substr(first, line.find_last_not_of(kTrimmed) - first + 1);
}

// A line of [autoexec] and where it stands in the file.
struct AutoexecLine {
  // Counted from 1 over all lines of the file, skipped ones included, so that a note leads to the
  // right place.
  std::size_t number = 0;
  // A view into the text given to AutoexecLines, which has to outlive it.
  std::string_view text;
};

std::vector<AutoexecLine> AutoexecLines(std::string_view text, const EmulatorRules& rules) {
  std::vector<AutoexecLine> lines;
  std::string section;
  std::size_t number = 0;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    const auto line = DosboxTrimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    // After trimming, a line that still begins with a space holds nothing but blanks.
    if (line.empty() || line[0] == '%' || line[0] == '#' || line[0] == ' ') {
      continue;
    }
    if (line[0] == '[') {
      const auto close = line.find(']');
      if (close != std::string_view::npos) {
        const auto name = Lower(line.substr(1, close - 1));
        // An unknown name does not end the current section: after "[autoexec]" and then "[foo]",
        // the lines that follow still count as [autoexec]. A header without "]" changes nothing
        // either.
        if (std::find(rules.sections.begin(), rules.sections.end(), name) != rules.sections.end()) {
          section = name;
        }
      }
      continue;
    }
    if (section == "autoexec") {
      lines.push_back(AutoexecLine{number, line});
    }
  }
  return lines;
}

// A line as a note shows it, a tab as <TAB>.
std::string Shown(std::string_view line) {
  std::string shown;
  for (const char c : line) {
    shown += c == '\t' ? std::string("<TAB>") : std::string(1, c);
  }
  return shown;
}

// The letter an IMGMOUNT line takes when its image is there.
std::optional<char> ImageDrive(const std::vector<std::string>& words) {
  std::error_code error;
  // Accepts one or two characters that start with a letter, such as "d" or "d:", so a drive number
  // gives no letter. The error argument keeps exists from throwing on a path it cannot look at.
  if (words.size() < 2 || words[0].empty() || words[0].size() > 2 ||
      std::isalpha(static_cast<unsigned char>(words[0][0])) == 0 ||
      !std::filesystem::exists(words[1], error)) {
    return std::nullopt;
  }
  return platform::AsciiUpper(words[0][0]);
}

}  // namespace

const EmulatorRules kDosbox074{"DOSBox 0.74-3", kDosbox074Sections};
const EmulatorRules kDosboxStaging{"DOSBox Staging", kStagingSections};

const EmulatorRules& RulesOf(platform::DosEmulator emulator) {
  // Both rule sets have static storage, so the reference stays valid for the whole run.
  return emulator == platform::DosEmulator::kStaging ? kDosboxStaging : kDosbox074;
}

DosboxMounts ReadDosboxMounts(std::string_view text, std::string_view fileName,
                              std::string_view home, const EmulatorRules& rules) {
  DosboxMounts mounts;
  ShellState shell;
  // Letters taken by images. They are not in mounts.drives, as no directory stands behind them,
  // but a later MOUNT must still find the letter taken.
  std::vector<char> imageDrives;
  const auto mountedAt = [&](char letter) {
    return std::find_if(mounts.drives.begin(), mounts.drives.end(),
                        [letter](const DriveRequest& d) { return d.letter == letter; });
  };
  // Z: counts as mounted from the start, as DOSBox has it built in. The captures are references,
  // so RunMount sees the drives as they are at the current line.
  const auto mounted = [&](char letter) {
    return letter == 'Z' || mountedAt(letter) != mounts.drives.end() ||
           std::find(imageDrives.begin(), imageDrives.end(), letter) != imageDrives.end();
  };
  const auto lines = AutoexecLines(text, rules);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    const auto origin = std::string(fileName) + ":" + std::to_string(line.number);
    const auto note = [&](const std::string& what) {
      mounts.notes.push_back(origin + ": \"" + Shown(line.text) + "\" " + what);
    };
    const ShellCommand command = ReadShellLine(line.text, shell);
    switch (command.kind) {
      case ShellCommand::Kind::kNothing:
        break;
      case ShellCommand::Kind::kExit:
        if (i + 1 < lines.size()) {
          note("ends " + std::string(rules.name) + "'s start: the lines after it never run");
        }
        // The break leaves only the switch; moving i to the end is what stops the loop.
        i = lines.size();
        break;
      case ShellCommand::Kind::kSet:
        // SET with nothing after the name removes the variable, as in DOS.
        if (command.value.empty()) {
          shell.environment.erase(command.name);
        } else {
          shell.environment[command.name] = command.value;
        }
        break;
      case ShellCommand::Kind::kChangeDrive:
        // A change to a drive that is not mounted leaves the current drive as it was, which
        // matters for the commands looked up after it.
        if (mounted(command.drive)) {
          shell.currentDrive = command.drive;
        }
        break;
      case ShellCommand::Kind::kNotFound:
        note("is skipped, as " + std::string(rules.name) +
             " does not find the command there: its PATH is " +
             (shell.environment.contains("PATH") ? shell.environment["PATH"] : "empty") +
             " and the current drive " + shell.currentDrive + ":");
        break;
      case ShellCommand::Kind::kImageMount:
        note("mounts an image and is left out");
        // The note is written in any case, but the letter is taken only if the image exists on the
        // host.
        if (const auto drive = ImageDrive(command.words)) {
          imageDrives.push_back(*drive);
        }
        break;
      case ShellCommand::Kind::kMount: {
        const auto outcome = RunMount(command.words, mounted, home);
        if (outcome.kind == MountOutcome::Kind::kMounted) {
          // RunMount refuses a letter that is already mounted, so drives holds at most one entry
          // for each letter.
          mounts.drives.push_back(DriveRequest{outcome.drive, outcome.directory, origin});
        } else if (outcome.kind == MountOutcome::Kind::kUnmounted) {
          // The letter may be an image's, which counts as mounted but has no entry here; erasing
          // end() would be undefined.
          if (const auto found = mountedAt(outcome.drive); found != mounts.drives.end()) {
            mounts.drives.erase(found);
          }
        } else if (outcome.kind == MountOutcome::Kind::kRefused) {
          note("is skipped, as " + std::string(rules.name) +
               " mounts nothing there: " + outcome.reason);
        }
        break;
      }
    }
  }
  const auto path = shell.environment.find("PATH");
  mounts.path = path != shell.environment.end() ? path->second : std::string();
  return mounts;
}

}  // namespace zvsetbmp

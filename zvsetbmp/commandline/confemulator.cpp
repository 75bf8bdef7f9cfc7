/*
 * Guesses which DOSBox a configuration text belongs to. Read walks the text once and gathers
 * evidence in a Words: the emulator named by the first comment line, two flags for sections or
 * keys peculiar to DOSBox-X or Staging, and the [dos] settings on long names.
 * EmulatorOfConfiguration then weighs it, a name before the flags and DOSBox-X before Staging.
 */
#include "zvsetbmp/commandline/confemulator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "zvsetbmp/commandline/conftext.h"

namespace zvsetbmp {

namespace {

using platform::DosEmulator;

// Entries of these tables have to be in lower case, as sections and keys are lowered before they
// are looked up.
constexpr std::array<std::string_view, 17> kDosboxXSections = {
    "4dos",     "config", "devices", "dosv",   "innova",    "keyboard", "log",   "mapper", "ne2000",
    "parallel", "pc98",   "printer", "script", "sblaster2", "ttf",      "video", "vsync"};
// Sections DOSBox-X has several of: "[ide, primary]".
constexpr std::array<std::string_view, 3> kDosboxXSectionKinds = {"ide,", "fdc,", "ethernet,"};
// These count in [dos] alone, unlike kStagingKeys, which count in whatever section they stand
// outside [autoexec].
constexpr std::array<std::string_view, 2> kDosboxXDosKeys = {"lfn", "hidenonrepresentable"};
constexpr std::array<std::string_view, 6> kStagingSections = {
    "capture", "composite", "ethernet", "innovation", "mouse", "reelmagic"};
constexpr std::array<std::string_view, 4> kStagingKeys = {"cpu_cycles", "cpu_cycles_protected",
                                                          "startup_verbosity", "texture_renderer"};

template <typename Words>
bool Holds(const Words& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The emulator a comment names, if it names one.
std::optional<DosEmulator> NamedIn(std::string_view comment) {
  // A comment that names several emulators goes to the first test that matches. "dosbox 0.74" is a
  // part of the name, so "DOSBox 0.74-3" matches too.
  const auto lower = Lower(comment);
  if (lower.find("dosbox-x") != std::string::npos) {
    return DosEmulator::kDosboxX;
  }
  if (lower.find("dosbox staging") != std::string::npos) {
    return DosEmulator::kStaging;
  }
  if (lower.find("dosbox 0.74") != std::string::npos) {
    return DosEmulator::kDosbox074;
  }
  return std::nullopt;
}

// What the file says, read as DOSBox reads it: lines trimmed, "#" and "%"
// lines comments, sections and keys in either case, [autoexec]'s lines
// commands.
struct Words {
  std::optional<DosEmulator> named;  // by the first comment line
  // Both flags only ever go from false to true, so one telling line anywhere in the file is
  // enough.
  bool dosboxX = false;
  bool staging = false;
  std::string lfn = "auto";  // [dos]
  int dosVersion = 5;        // [dos] ver, its major number
};

void ReadKey(std::string_view section, std::string_view line, Words& words) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) {
    return;
  }
  const auto key = Lower(Trimmed(line.substr(0, equals)));
  const auto value = Lower(Trimmed(line.substr(equals + 1)));
  // The key is trimmed first, so the blanks in "memsize = 16" do not count; a blank must stand
  // inside the key itself.
  words.dosboxX = words.dosboxX || key.find(' ') != std::string::npos ||
                  (section == "dos" && Holds(kDosboxXDosKeys, key));
  words.staging = words.staging || Holds(kStagingKeys, key);
  if (section == "dos" && key == "lfn") {
    words.lfn = value;
  } else if (section == "dos" && key == "ver" && !value.empty() && std::isdigit(value[0])) {
    // Takes the leading digits, so "7.1" gives 7. A value that does not start with a digit leaves
    // the version as it was.
    words.dosVersion = std::stoi(value.substr(0, value.find_first_not_of("0123456789")));
  }
}

Words Read(std::string_view text) {
  Words words;
  bool commented = false;
  std::string section;
  while (!text.empty()) {
    // Without a newline the end is the text's size, so a last line that is not ended is read as
    // well.
    const auto end = std::min(text.find('\n'), text.size());
    const auto line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) {
      continue;
    }
    // Only the first comment line can name the emulator. If it names none, later comments are
    // still ignored, since they may mention other emulators in passing.
    if (line[0] == '#' || line[0] == '%') {
      if (!commented) {
        words.named = NamedIn(line);
      }
      commented = true;
    } else if (line[0] == '[') {
      // Without a "]" the count is huge and substr stops at the line's end, so "[dos" reads as
      // "dos".
      section = Lower(Trimmed(line.substr(1, line.find(']') - 1)));
      words.dosboxX = words.dosboxX || Holds(kDosboxXSections, section) ||
                      std::any_of(kDosboxXSectionKinds.begin(), kDosboxXSectionKinds.end(),
                                  [&](std::string_view kind) { return section.starts_with(kind); });
      words.staging = words.staging || Holds(kStagingSections, section);
    } else if (section != "autoexec") {
      // Commands must not get here: "SET PATH=Z:\" would read as the key "set path", whose blank
      // would mark the file as DOSBox-X's.
      ReadKey(section, line, words);
    }
  }
  return words;
}

}  // namespace

DosEmulator EmulatorOfConfiguration(std::string_view text) {
  const auto words = Read(text);
  const auto emulator = words.named.value_or(words.dosboxX   ? DosEmulator::kDosboxX
                                             : words.staging ? DosEmulator::kStaging
                                                             : DosEmulator::kDosbox074);
  constexpr int kLongNamesFrom = 7;
  // With neither key in the file, lfn is "auto" and the version 5, so long names are off; "ver =
  // 7.1" alone turns them on.
  const bool longNames =
      words.lfn == "true" || (words.lfn == "auto" && words.dosVersion >= kLongNamesFrom);
  return emulator == DosEmulator::kDosboxX && longNames ? DosEmulator::kDosboxXLongNames : emulator;
}

}  // namespace zvsetbmp

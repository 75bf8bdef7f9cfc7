/*
 * Decides what one MOUNT line does, from its words to a MountOutcome, without changing the drives
 * itself: it asks the mounted callback which letters are taken and leaves the update to the
 * caller. Options are dealt with first and those with values are cut out of the words, so that the
 * drive and the directory then stand at positions 0 and 1. The directory is looked up on the host,
 * with "~" resolved if need be, and each refusal carries a reason fit for a note.
 */
#include "zvsetbmp/commandline/dosboxmount.h"

#include <pwd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/dos/dosname.h"

namespace zvsetbmp {

namespace {

using Kind = MountOutcome::Kind;

bool SameWord(std::string_view a, std::string_view b) {
  return platform::AsciiUpper(a) == platform::AsciiUpper(b);
}

// The value after the first word equal to option (in either case), if a
// word follows it; remove takes both out.
std::optional<std::string> OptionValue(std::vector<std::string>& words, std::string_view option,
                                       bool remove) {
  const auto found = std::find_if(words.begin(), words.end(),
                                  [&](const std::string& w) { return SameWord(w, option); });
  // An option as the last word has no value and counts as not given; its word stays in the list.
  if (found == words.end() || found + 1 == words.end()) {
    return std::nullopt;
  }
  std::string value = *(found + 1);
  if (remove) {
    // Erasing invalidates found, which is why the value was copied before.
    words.erase(found, found + 2);
  }
  return value;
}

// "~" and "~/..." from home, "~user/..." from the user's entry; anything
// else, and a user there is none of, as it stands.
std::string WithHomeResolved(const std::string& path, std::string_view home) {
  if (path.empty() || path[0] != '~') {
    return path;
  }
  if (path.size() == 1 || path[1] == '/') {
    // With no home known the path keeps its "~" and will then fail as a directory that does not
    // exist.
    return home.empty() ? path : std::string(home) + path.substr(1);
  }
  const auto end = std::min(path.find('/'), path.size());
  const std::string user = path.substr(1, end - 1);
  // The user's name lies between "~" and the first slash or the end: "~ann/dos" looks up "ann" and
  // keeps "/dos".
  const passwd* entry = getpwnam(user.c_str());
  return entry != nullptr ? std::string(entry->pw_dir) + path.substr(end) : path;
}

MountOutcome Refused(char drive, std::string reason) {
  return MountOutcome{Kind::kRefused, drive, {}, std::move(reason)};
}

// Why a directory that is not one was not mounted, with what its word
// suggests went wrong.
std::string MissingReason(const std::string& directory, bool exists, bool moreWords) {
  std::string reason = directory + (exists ? " is not a directory" : " does not exist");
  // The "$" hint goes before the one on blanks, so a reason carries one hint at most. "mount c /my
  // games" leaves a third word and gets the hint on quotes.
  if (!exists && directory.find('$') != std::string::npos) {
    reason += " (DOSBox expands no $ variable)";
  } else if (!exists && moreWords) {
    reason += " (a directory with blanks needs double quotes)";
  }
  return reason;
}

}  // namespace

MountOutcome RunMount(std::vector<std::string> words, const std::function<bool(char)>& mounted,
                      std::string_view home) {
  if (words.empty()) {
    return {};
  }
  // Looked for among all the words and before anything else, so a line with -u and a letter
  // unmounts whatever else it says.
  if (const auto letter = OptionValue(words, "-u", false)) {
    const char drive = platform::AsciiUpper(letter->empty() ? '\0' : (*letter)[0]);
    if (drive == 'Z' || !mounted(drive)) {
      return Refused(drive, drive == 'Z' ? "Z: is DOSBox's own drive"
                                         : std::string(1, drive) + ": is not mounted");
    }
    return MountOutcome{Kind::kUnmounted, drive, {}, {}};
  }
  if (OptionValue(words, "-z", false)) {
    return Refused('Z', "moving Z: is left out");
  }
  // With -cd the line mounts nothing, so the default outcome is returned and no reason is given.
  if (std::any_of(words.begin(), words.end(),
                  [](const std::string& w) { return SameWord(w, "-cd"); })) {
    return {};
  }
  // The option is matched in either case but its value is not: "-T cdrom" passes, "-t CDROM" is
  // refused.
  const std::string type = OptionValue(words, "-t", true).value_or("dir");
  if (type != "dir" && type != "floppy" && type != "cdrom") {
    return Refused(0, "-t " + type + " is not a type MOUNT takes (dir, floppy or cdrom)");
  }
  // Called for the removal alone. Without it, "-size 512,8,2,0 c /dos" would take "-size" for the
  // drive word.
  OptionValue(words, "-freesize", true);
  OptionValue(words, "-size", true);

  // A reference into words, so nothing may be erased from the list from here on.
  const std::string& driveWord = words[0];
  // Accepts "c" and "c:"; "cd" fails on its second character and "c:\" on its length.
  const bool letterForm = !driveWord.empty() && driveWord.size() <= 2 &&
                          (driveWord.size() == 1 || driveWord[1] == ':') &&
                          std::isalpha(static_cast<unsigned char>(driveWord[0])) != 0;
  if (!letterForm) {
    std::string shown;
    for (const char c : driveWord) {
      shown += c == '\t' ? std::string("<TAB>") : std::string(1, c);
    }
    return Refused(0, "\"" + shown + "\" is not a drive letter (MOUNT's words part at blanks)");
  }
  const char drive = platform::AsciiUpper(driveWord[0]);
  if (words.size() < 2 || words[1].empty()) {
    return Refused(drive, "no directory is given");
  }
  std::string directory = words[1];
  std::error_code error;
  // The path is tried as written first, so a directory whose name really begins with "~" comes
  // before a home directory.
  if (!std::filesystem::exists(directory, error)) {
    directory = WithHomeResolved(directory, home);
  }
  // Asked again because the directory may have been resolved since, and because the reason tells a
  // missing path from one that is no directory.
  const bool exists = std::filesystem::exists(directory, error);
  if (!exists || !std::filesystem::is_directory(directory, error)) {
    return Refused(drive, MissingReason(directory, exists, words.size() > 2));
  }
  // Comes after the directory check, so a line with both troubles is reported for its directory.
  if (mounted(drive)) {
    return Refused(drive, drive == 'Z' ? std::string("Z: is DOSBox's own drive")
                                       : std::string(1, drive) + ": is mounted already");
  }
  return MountOutcome{Kind::kMounted, drive, directory, {}};
}

}  // namespace zvsetbmp

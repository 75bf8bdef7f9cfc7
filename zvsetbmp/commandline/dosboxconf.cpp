#include "zvsetbmp/commandline/dosboxconf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "platform/dos/dosname.h"
#include "zvsetbmp/commandline/conftext.h"

namespace zvsetbmp {

namespace {

// Mount options that take the word after them.
constexpr std::array<std::string_view, 5> kOptionsWithValue = {"-t", "-label", "-size", "-freesize",
                                                               "-usecd"};

// The words of a command line; a double-quoted part, blanks and all, belongs
// to its word without the quotes.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::optional<std::string> word;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      word = word.value_or("");
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (word) {
        words.push_back(std::move(*word));
        word.reset();
      }
    } else {
      word = word.value_or("") + c;
    }
  }
  if (word) {
    words.push_back(std::move(*word));
  }
  return words;
}

// The drive letter of "c" or "c:".
std::optional<char> DriveLetter(std::string_view word) {
  if (word.empty() || !IsDriveLetter(word[0]) || word.size() > 2 ||
      (word.size() == 2 && word[1] != ':')) {
    return std::nullopt;
  }
  return platform::AsciiUpper(word[0]);
}

std::string WithHome(const std::string& path, std::string_view home) {
  if (path == "~" || path.starts_with("~/")) {
    return std::string(home) + path.substr(1);
  }
  return path;
}

// A mount or imgmount command: its options left out, and whether "-u" came.
struct Command {
  std::string name;
  std::vector<std::string> operands;
  bool unmount = false;
};

Command ParseCommand(std::vector<std::string> words) {
  Command command{Lower(words[0]), {}, false};
  for (std::size_t i = 1; i < words.size(); ++i) {
    const auto option = Lower(words[i]);
    if (!option.starts_with("-")) {
      command.operands.push_back(std::move(words[i]));
    } else if (option == "-u") {
      command.unmount = true;
    } else if (std::find(kOptionsWithValue.begin(), kOptionsWithValue.end(), option) !=
               kOptionsWithValue.end()) {
      ++i;
    }
  }
  return command;
}

}  // namespace

DosboxMounts ReadDosboxMounts(std::string_view text, std::string_view fileName,
                              std::string_view home) {
  DosboxMounts mounts;
  bool inAutoexec = false;
  std::size_t number = 0;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    auto line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (line.empty() || line[0] == '#' || line[0] == '%') {
      continue;
    }
    if (line[0] == '[') {
      const auto close = line.find(']');
      inAutoexec =
          close != std::string_view::npos && Lower(line.substr(1, close - 1)) == "autoexec";
      continue;
    }
    if (!inAutoexec) {
      continue;
    }
    if (line[0] == '@') {
      line.remove_prefix(1);
    }
    auto words = Words(line);
    if (words.empty()) {
      continue;
    }
    const auto command = ParseCommand(std::move(words));
    const auto origin = std::string(fileName) + ":" + std::to_string(number);
    const auto letter =
        command.operands.empty() ? std::nullopt : DriveLetter(command.operands.front());
    if (command.name == "imgmount") {
      mounts.leftOut.push_back(origin + ": " + std::string(line) + " is an image and is left out");
    } else if (command.name == "mount" && letter) {
      auto& drives = mounts.drives;
      const auto mounted = std::find_if(drives.begin(), drives.end(),
                                        [&](const DriveRequest& d) { return d.letter == *letter; });
      if (command.unmount) {
        if (mounted != drives.end()) {
          drives.erase(mounted);
        }
      } else if (command.operands.size() >= 2 && mounted == drives.end()) {
        drives.push_back(DriveRequest{*letter, WithHome(command.operands[1], home), origin});
      }
    }
  }
  return mounts;
}

}  // namespace zvsetbmp

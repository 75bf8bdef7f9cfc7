#include "platform/dos/dospath.h"

#include "platform/dos/dosname.h"

namespace platform {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(std::string_view text) {
  return text.size() >= 2 && text[1] == ':';
}

}  // namespace

std::string_view AfterDrive(std::string_view text) {
  return HasDrive(text) ? text.substr(2) : text;
}

DosPath ParseDosPath(std::string_view text) {
  DosPath path;
  if (HasDrive(text)) {
    path.drive = DosUpper(text[0]);
  }
  const auto rest = AfterDrive(text);
  path.absolute = !rest.empty() && IsSeparator(rest.front());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) {
        path.components.push_back(rest.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  return path;
}

std::string DosChildPath(std::string directory, std::string_view name) {
  if (!directory.ends_with('\\')) {
    directory += '\\';
  }
  directory += name;
  return directory;
}

bool HasBadNameCharacter(std::string_view afterDrive) {
  constexpr std::string_view kRefused = "*?\"+,:;<=>[]|\x7F";
  for (char c : afterDrive) {
    if ((c >= 0 && c < 0x20) || kRefused.find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace platform

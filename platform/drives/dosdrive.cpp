/*
 * Builds DOS and host paths from a drive's current path, which is held twice: as the levels vector
 * and as DOS text in pathText. Level 0 is the root, whose name is not part of a path below it, so
 * the loops over names start at 1. SetPath changes both forms together and must be given at least
 * the root level to keep. A drive fresh from Mapped has no levels yet, so they have to be filled
 * in before SetPath is called.
 */
#include "platform/drives/dosdrive.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/host/hostpath.h"

namespace platform {

DosDrive DosDrive::Mapped(char letter, const std::filesystem::path& hostDirectory) {
  DosDrive drive;
  drive.letter = DosUpper(letter);
  drive.hostRoot = CanonicalHostPath(hostDirectory);
  drive.heldRoot = std::make_shared<const UniqueFd>(
      open(drive.hostRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // When the open fails the drive is still returned, with rootIdentity left unset.
  if (*drive.heldRoot) {
    drive.rootIdentity = IdentityOf(drive.heldRoot->Get());
  }
  return drive;
}

std::string DosDrive::CurrentDirectory() const {
  std::string directory = Name();
  directory += pathText.empty() ? std::string_view("\\") : std::string_view(pathText);
  return directory;
}

std::string DosDrive::CurrentHostDirectory() const {
  if (levels.size() <= 1) {
    return hostRoot;
  }
  std::string path;
  path.reserve(hostRoot.size() + 1 + BelowRootLength());
  path += hostRoot;
  if (!hostRoot.ends_with('/')) {
    path += '/';
  }
  AppendBelowRoot(path);
  return path;
}

std::string DosDrive::CurrentBelowRoot() const {
  std::string path;
  path.reserve(BelowRootLength());
  AppendBelowRoot(path);
  return path;
}

std::size_t DosDrive::BelowRootLength() const {
  std::size_t length = 0;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    // A slash goes before each name but the first: "A" and "BC" need 1 + 3 = 4 characters.
    length += (i > 1 ? 1 : 0) + levels[i]->HostName().size();
  }
  return length;
}

void DosDrive::AppendBelowRoot(std::string& text) const {
  for (std::size_t i = 1; i < levels.size(); ++i) {
    if (i > 1) {
      text += '/';
    }
    text += levels[i]->HostName();
  }
}

void DosDrive::SetPath(std::size_t kept, DirectoryPath&& added) {
  levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(kept), levels.end());
  // Cuts the text where the last kept level ends. With \WINDOWS\SYSTEM and kept at 2, 8 characters
  // stay.
  pathText.resize(levels.back()->pathTextEnd);
  for (auto& level : added) {
    AppendDosName(pathText, level->DosName());
    level->pathTextEnd = pathText.size();
    levels.push_back(std::move(level));
  }
}

std::string DosDrive::SubjectOf(const DosPath& path) const {
  std::string subject = path.absolute ? Name() + '\\' : CurrentDirectory();
  for (const auto component : path.components) {
    AppendDosName(subject, DosUpper(component));
  }
  return subject;
}

std::string DosDrive::FullPathOf(const DosPath& path) const {
  std::vector<std::string> names;
  if (!path.absolute) {
    for (std::size_t i = 1; i < levels.size(); ++i) {
      names.push_back(levels[i]->DosName());
    }
  }
  for (const auto component : path.components) {
    // At the root ".." has nothing to remove and is ignored: from C:\A, "..\..\B" gives C:\B.
    if (component == "..") {
      if (!names.empty()) {
        names.pop_back();
      }
    } else if (component != ".") {
      names.push_back(DosUpper(component));
    }
  }
  std::string text = Name() + '\\';
  for (const auto& name : names) {
    AppendDosName(text, name);
  }
  return text;
}

bool DosDrive::Ready() const {
  struct stat info {};
  return stat(hostRoot.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void DosDrive::RaiseHostError(int error, HostOperation operation, std::string subject) const {
  // The host is asked about the drive only for a missing path, since the root itself may be what
  // is gone.
  const bool ready = !IsMissingPath(error) || Ready();
  RaiseDosError(DosErrorCodeOf(error, operation, ready), std::move(subject));
}

}  // namespace platform

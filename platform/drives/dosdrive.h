#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dospath.h"
#include "platform/dos/hosterror.h"
#include "platform/drives/drivelinks.h"
#include "platform/host/hostdirectory.h"
#include "platform/host/hostidentity.h"
#include "platform/system/uniquefd.h"

namespace platform {

// The directories of a drive's path: its root, then each one below.
using DirectoryPath = std::vector<std::shared_ptr<HostDirectory>>;

// A DOS drive: its letter, host directory and current path.
struct DosDrive {
  char letter = 'C';
  std::string hostRoot;
  // The host directory, opened once when the drive is mapped: what the
  // drive's root is for the run, whatever takes its path later. None when
  // it could not be opened then.
  std::shared_ptr<const UniqueFd> heldRoot;
  // Which host directory the held root is, when the host could tell.
  std::optional<HostIdentity> rootIdentity;
  DirectoryPath levels;  // the current path

  // The drive for a host directory, with no path yet.
  static DosDrive Mapped(char letter, const std::filesystem::path& hostDirectory);

  DriveRoot Root() const { return {heldRoot ? heldRoot->Get() : -1, hostRoot}; }
  std::string Name() const { return {letter, ':'}; }
  // "C:\" at the root, "C:\WINDOWS" below it.
  std::string CurrentDirectory() const;
  // The host directory of the current path (its cost grows with the depth).
  std::string CurrentHostDirectory() const;
  // The host names that lead from the root to the current path, joined by
  // "/"; empty at the root.
  std::string CurrentBelowRoot() const;
  // Makes the first kept levels, then added, the current path.
  void SetPath(std::size_t kept, DirectoryPath&& added);
  // The DOS path that path (on this drive) names, made absolute, for reports.
  std::string SubjectOf(const DosPath& path) const;
  // The whole DOS path that path (on this drive) names, as DOS completes it:
  // from the root, relative parts from the current directory, "." and ".."
  // taken out; upper case.
  std::string FullPathOf(const DosPath& path) const;
  // Whether the host directory is still there.
  bool Ready() const;
  // The current path after the drive's name, "\WINDOWS\SYSTEM", kept as
  // the path changes so that it costs nothing to ask for at any depth; each
  // level holds where its own part ends.
  std::string pathText;

  // Raises the DOS error for a failed host call on this drive.
  [[noreturn]] void RaiseHostError(int error, HostOperation operation, std::string subject) const;

 private:
  // CurrentBelowRoot's length, and CurrentBelowRoot added to text.
  std::size_t BelowRootLength() const;
  void AppendBelowRoot(std::string& text) const;
};

}  // namespace platform

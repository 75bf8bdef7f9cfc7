#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dospath.h"
#include "platform/hostdir.h"
#include "platform/hosterror.h"
#include "platform/pseudomounts.h"
#include "platform/uniquefd.h"

namespace platform {

// A host directory as an absolute path without links, dots or a trailing
// slash, as far as it exists.
std::string CanonicalHostPath(const std::filesystem::path& directory);

// Raises DosError with text about subject.
[[noreturn]] void RaiseDosError(const char* text, std::string subject);

// One directory of a drive's current path, with what has been read of it:
// an open descriptor and the listing, both dropped when they may be stale.
struct DirectoryLevel {
  std::string dosName;  // empty at the root
  std::string hostPath;
  UniqueFd fd;
  std::shared_ptr<const DirListing> listing;

  DirectoryLevel Uncached() const { return DirectoryLevel{dosName, hostPath, {}, {}}; }
  // The NUL-terminated host name of length characters that ends hostPath.
  const char* HostName(std::size_t length) const {
    return hostPath.c_str() + (hostPath.size() - length);
  }
};

// A DOS drive: its letter, host directory and current path.
struct DosDrive {
  char letter = 'C';
  std::string hostRoot;
  std::vector<DirectoryLevel> levels;  // the root, then each directory of the current path

  // The drive for a host directory, at its root.
  static DosDrive Mapped(char letter, const std::filesystem::path& hostDirectory);

  std::string Name() const { return {letter, ':'}; }
  // "C:\" at the root, "C:\WINDOWS" below it.
  std::string CurrentDirectory() const;
  // The DOS path that path (on this drive) names, made absolute, for reports.
  std::string SubjectOf(const DosPath& path) const;
  // Whether the host directory is still there.
  bool Ready() const;
  void DropCache();
  // The current path without anything read of it.
  std::vector<DirectoryLevel> UncachedPath() const;
  // Closes the descriptors of all but the deepest kept levels.
  void TrimDescriptors(std::size_t kept);

  // Raises the DOS error for a failed host call on this drive.
  [[noreturn]] void RaiseHostError(int error, HostOperation operation, std::string subject) const;
};

// Where a walk along a path has got to: the first `kept` levels of the path
// it started from, then the levels it entered.
struct WalkEnd {
  std::size_t kept = 0;
  std::vector<DirectoryLevel> added;

  DirectoryLevel& Directory(std::vector<DirectoryLevel>& from) {
    return added.empty() ? from[kept - 1] : added.back();
  }
  bool AtRoot() const { return kept == 1 && added.empty(); }
};

// Opens, reads and walks the directories of the drives.
class DirectoryWalker {
 public:
  explicit DirectoryWalker(PseudoMounts mounts);

  // The level's descriptor, opened by path when it has none.
  int Fd(const DosDrive& drive, DirectoryLevel& level, const std::string& subject) const;
  // The level's listing, read when it has none.
  const std::shared_ptr<const DirListing>& Listing(const DosDrive& drive, DirectoryLevel& level,
                                                   const std::string& subject);
  // Walks components from the directory at the end of `from` (from its root
  // when absolute); `from` itself only gains what is read on the way.
  WalkEnd Walk(const DosDrive& drive, std::vector<DirectoryLevel>& from, bool absolute,
               std::span<const std::string_view> components, const std::string& subject);

 private:
  PseudoMounts mounts_;
  std::vector<std::uint64_t> recordBuffer_;
};

}  // namespace platform

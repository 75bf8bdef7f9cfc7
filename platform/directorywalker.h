#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directorylevel.h"
#include "platform/dosdrive.h"
#include "platform/hostdir.h"
#include "platform/pseudomounts.h"

namespace platform {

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

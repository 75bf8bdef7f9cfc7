/*
 * Records a directory's host times before it is read, so that a later fstat can tell whether what
 * was read still holds.
 */
#include "platform/drives/directorysnapshot.h"

#include <time.h>

namespace platform {

namespace {

// Coarser than any host's clock for directory times (FAT's is 2 s).
constexpr time_t kSettledSeconds = 2;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::optional<DirectorySnapshot> DirectorySnapshot::Take(int fd) {
  struct stat seen {};
  timespec now{};
  if (fstat(fd, &seen) != 0 || clock_gettime(CLOCK_REALTIME, &now) != 0) {
    return std::nullopt;
  }
  const auto settled = now.tv_sec - kSettledSeconds;
  // Taken at second 100, settled is 98: a change at 98 gives no snapshot, one at 97 does.
  if (seen.st_mtim.tv_sec >= settled) {
    return std::nullopt;
  }
  return DirectorySnapshot(seen);
}

bool DirectorySnapshot::Unchanged(int fd) const {
  struct stat now {};
  // A removed directory that is still open has no links.
  return fstat(fd, &now) == 0 && now.st_nlink > 0 && now.st_dev == seen_.st_dev &&
         now.st_ino == seen_.st_ino && SameTime(now.st_mtim, seen_.st_mtim) &&
         SameTime(now.st_ctim, seen_.st_ctim);
}

}  // namespace platform

/*
 * Opens host directories, reads them into listings and follows DOS path components through them. A
 * walk takes its starting levels by reference, and the descriptors and listings it needs on the
 * way are stored in those levels, so a later walk finds them there. Listings are read through a
 * single buffer that belongs to the walker.
 */
#include "platform/directorywalker.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/dosentry.h"
#include "platform/doserror.h"
#include "platform/hostpath.h"

namespace platform {

namespace {

constexpr std::size_t kRecordBufferWords = 8192;  // 64 KiB of raw directory records
constexpr int kDirectoryOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Opens a host directory by its absolute path; a path longer than the host
// takes at once is opened one directory at a time.
int OpenDirectory(const std::string& hostPath) {
  const int fd = open(hostPath.c_str(), kDirectoryOpen);
  // ENAMETOOLONG alone leads to the piecewise open below; success and other failures go straight
  // back, with errno as open left it.
  if (fd >= 0 || errno != ENAMETOOLONG) {
    return fd;
  }
  UniqueFd directory(open("/", kDirectoryOpen));
  for (std::size_t start = 0; directory && start < hostPath.size();) {
    // In "/a//b" the empty pieces are skipped and "a" and "b" are opened in turn; the last end is
    // the size, so start passes it and the loop stops.
    const auto end = std::min(hostPath.find('/', start), hostPath.size());
    if (end > start) {
      const int next =
          openat(directory.Get(), hostPath.substr(start, end - start).c_str(), kDirectoryOpen);
      // Letting go of the previous directory may change errno, which Fd reports after a failure
      // here.
      const int error = errno;
      directory.Reset(next);
      errno = error;
    }
    start = end + 1;
  }
  return directory.Release();
}

}  // namespace

DirectoryWalker::DirectoryWalker(PseudoMounts mounts)
    : mounts_(std::move(mounts)), recordBuffer_(kRecordBufferWords) {}

int DirectoryWalker::Fd(const DosDrive& drive, DirectoryLevel& level,
                        const std::string& subject) const {
  if (!level.fd) {
    const int fd = OpenDirectory(level.hostPath);
    if (fd < 0) {
      drive.RaiseHostError(errno, HostOperation::kEnterDirectory, subject);
    }
    level.fd.Reset(fd);
  }
  return level.fd.Get();
}

const std::shared_ptr<const DirListing>& DirectoryWalker::Listing(const DosDrive& drive,
                                                                  DirectoryLevel& level,
                                                                  const std::string& subject) {
  if (!level.listing) {
    // Read into a new object that is stored only on success, so a failed read leaves the level
    // without a listing.
    auto listing = std::make_shared<DirListing>();
    const int error = listing->Read(Fd(drive, level, subject), level.hostPath, mounts_,
                                    std::span<std::uint64_t>(recordBuffer_));
    if (error != 0) {
      drive.RaiseHostError(error, HostOperation::kEnterDirectory, subject);
    }
    level.listing = std::move(listing);
  }
  return level.listing;
}

WalkEnd DirectoryWalker::Walk(const DosDrive& drive, std::vector<DirectoryLevel>& from,
                              bool absolute, std::span<const std::string_view> components,
                              const std::string& subject) {
  // from must hold at least its root, as Directory takes from[kept - 1]. With three levels, "..",
  // ".." and "A" bring kept to 1 and then add A below the root.
  WalkEnd end{absolute ? 1 : from.size(), {}};
  for (const auto component : components) {
    if (component == ".") {
      continue;
    }
    if (component == "..") {
      if (!end.added.empty()) {
        end.added.pop_back();
      } else if (end.kept > 1) {
        --end.kept;
      } else {
        RaiseDosError("Path not found", subject);
      }
      continue;
    }
    // Fetched anew for each component, since the push_back below may move the levels in added.
    auto& parent = end.Directory(from);
    const auto& listing = *Listing(drive, parent, subject);
    const auto* entry = listing.Resolve(component);
    if (entry == nullptr || (entry->attribute & kAttrDirectory) == 0) {
      RaiseDosError("Path not found", subject);
    }
    const auto hostName = listing.HostName(*entry);
    DirectoryLevel child{
        std::string(listing.DosName(*entry)), HostChildPath(parent.hostPath, hostName), {}, {}};
    // Opened relative to the parent, so the whole path need not fit the host's length limit.
    const int fd =
        openat(Fd(drive, parent, subject), child.HostName(hostName.size()), kDirectoryOpen);
    if (fd < 0) {
      drive.RaiseHostError(errno, HostOperation::kEnterDirectory, subject);
    }
    child.fd.Reset(fd);
    end.added.push_back(std::move(child));
  }
  return end;
}

}  // namespace platform

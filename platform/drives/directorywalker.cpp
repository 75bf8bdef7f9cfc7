/*
 * Walks DOS paths over host directories, opening and reading each level only when it is needed.
 * From starts a walk, Walk moves its end along the components, and Enter makes that end the
 * drive's current path. Until Enter, the drive's path keeps its levels, so a failed walk leaves
 * the drive where it was. Fd opens a level below its parent's descriptor, and directories given up
 * are handed to the readers.
 */
#include "platform/drives/directorywalker.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dosentry.h"
#include "platform/dos/doserror.h"

namespace platform {

namespace {

// Readers that would mostly wait for room to read ahead slow the walk down
// rather than speed it up: a few directories ahead for each, or none.
unsigned ReadersFor(const DirectoryWalker::Options& options) {
  // Room for 10 directories ahead allows at most 2 readers, room for 3 allows none.
  constexpr std::size_t kAheadPerReader = 4;
  return static_cast<unsigned>(
      std::min<std::size_t>(options.readerThreads, options.budget.readAhead / kAheadPerReader));
}

}  // namespace

// readers_ is built from mounts_, so mounts_ has to stay declared before it.
DirectoryWalker::DirectoryWalker(PseudoMounts mounts, Options options)
    : mounts_(std::move(mounts)),
      budget_(options.budget),
      readers_(mounts_,
               ListingReaders::Options{ReadersFor(options), options.budget.readAhead,
                                       std::move(options.beforeOpening),
                                       std::move(options.beforeReaderTurn), options.emulator}) {
  budget_.MakeRoom();
}

WalkEnd DirectoryWalker::From(DirectoryPath& path, bool absolute) {
  // An absolute walk keeps only the root. The path must not be empty, as Last() subtracts one from
  // the count.
  return WalkEnd{&path, absolute ? 1 : path.size(), {}};
}

DirectoryPath DirectoryWalker::Fresh(const DosDrive& drive) const {
  DirectoryPath path;
  path.reserve(std::max<std::size_t>(drive.levels.size(), 1));
  path.push_back(readers_.Root(drive.hostRoot));
  for (std::size_t i = 1; i < drive.levels.size(); ++i) {
    const auto& level = *drive.levels[i];
    // Each level hangs below the fresh one before it, not below the drive's old level.
    path.push_back(
        HostDirectory::Below(path.back(), level.HostName(), level.DosName(), 0, mounts_));
    path.back()->pathTextEnd = level.pathTextEnd;
    path.back()->listedInode = level.listedInode;
  }
  return path;
}

std::shared_ptr<HostDirectory> DirectoryWalker::FreshBelow(const DosDrive& drive,
                                                           std::string_view hostName,
                                                           std::string_view dosName) {
  return readers_.Below(drive.levels.back(), hostName, dosName);
}

int DirectoryWalker::Fd(const DosDrive& drive, WalkEnd& end, std::size_t index,
                        const SubjectText& subject) {
  if (const int fd = end.Level(index).Fd(); fd >= 0) {
    return fd;
  }
  // From the deepest open level above this one, down to it.
  std::size_t open = index;
  // With index 4 and only level 1 open, this stops at 2, and levels 2, 3 and 4 are then opened in
  // turn. With none open it reaches 0, which is opened from the drive's held root.
  while (open > 0 && end.Level(open - 1).Fd() < 0) {
    --open;
  }
  for (; open <= index; ++open) {
    const auto opened = readers_.Open(end.Level(open),
                                      open == 0 ? drive.heldRoot->Get() : end.Level(open - 1).Fd());
    if (opened.fd < 0) {
      drive.RaiseHostError(opened.error, HostOperation::kEnterDirectory, subject());
    }
  }
  return end.Level(index).Fd();
}

std::shared_ptr<const DirListing> DirectoryWalker::Listing(const DosDrive& drive, WalkEnd& end,
                                                           std::size_t index,
                                                           const SubjectText& subject,
                                                           bool searched) {
  const auto& directory = end.Shared(index);
  // A directory already read needs no descriptor, so a closed level is not opened again just for
  // its listing.
  if (!directory->IsRead() && directory->Fd() < 0) {
    Fd(drive, end, index, subject);
  }
  auto listed = readers_.Read(directory, searched);
  if (!listed.listing) {
    drive.RaiseHostError(listed.error, HostOperation::kEnterDirectory, subject());
  }
  return listed.listing;
}

void DirectoryWalker::Walk(const DosDrive& drive, WalkEnd& end,
                           std::span<const std::string_view> components,
                           const SubjectText& subject) {
  for (const auto component : components) {
    if (component == ".") {
      continue;
    }
    if (component == "..") {
      // ".." first undoes what this walk entered, then gives up levels it started from: from
      // "\A\B", "..\..\C" ends with 1 kept and C added. Going above the root is an error.
      if (!end.added.empty()) {
        end.added.pop_back();
      } else if (end.kept > 1) {
        --end.kept;
      } else {
        RaiseDosError(DosErrorCode::kPathNotFound, subject());
      }
      continue;
    }
    const auto parent = end.Last();
    const auto listing = Listing(drive, end, parent, subject);
    const auto* entry = listing->Resolve(component);
    if (entry == nullptr || (entry->attribute & kAttrDirectory) == 0) {
      RaiseDosError(DosErrorCode::kPathNotFound, subject());
    }
    // The listing may have come without a descriptor, but entering the child needs the parent's.
    const int parentFd = Fd(drive, end, parent, subject);
    auto child = readers_.Enter(end.Shared(parent), listing->HostName(*entry),
                                listing->DosName(*entry), parentFd);
    if (child.opened.fd < 0) {
      drive.RaiseHostError(child.opened.error, HostOperation::kEnterDirectory, subject());
    }
    child.directory->listedInode = entry->inode;
    end.added.push_back(std::move(child.directory));
    // Only the deepest levels of a long walk stay open.
    if (end.added.size() > budget_.pathLevels) {
      // With a budget of 3, the fifth level added closes added[1]; added[0] was closed when the
      // fourth came.
      end.added[end.added.size() - 1 - budget_.pathLevels]->Close();
    }
  }
}

void DirectoryWalker::Enter(DosDrive& drive, WalkEnd end, const SubjectText& subject) {
  auto& levels = *end.from;
  if (end.Level(end.Last()).IsUnopened()) {
    Fd(drive, end, end.Last(), subject);  // the directory is there
  }
  if (end.added.empty() && end.kept < levels.size()) {
    // Only for a walk that ended further up the same path. It must come before Discard, which
    // gives away the level whose descriptor leads to the parent.
    RegainParent(*levels[end.kept - 1], *levels[end.kept]);
  }
  Discard(levels, end.kept);
  drive.SetPath(end.kept, std::move(end.added));
  CloseAboveBudget(levels);
}

void DirectoryWalker::Forget(DosDrive& drive) {
  // Made first, since it copies names from the levels that are discarded next.
  auto fresh = Fresh(drive);
  Discard(drive.levels, 0);
  drive.levels = std::move(fresh);
  readers_.ForgetQueued();
}

void DirectoryWalker::Discard(DirectoryPath& path, std::size_t from) {
  if (from >= path.size()) {
    return;
  }
  // Moving leaves null pointers behind, which the resize then removes.
  DirectoryPath left(std::make_move_iterator(path.begin() + static_cast<std::ptrdiff_t>(from)),
                     std::make_move_iterator(path.end()));
  path.resize(from);
  readers_.Discard(std::move(left));
}

void DirectoryWalker::RegainParent(HostDirectory& parent, const HostDirectory& left) {
  const int leftFd = left.Fd();
  if (!parent.ClosedAs() || leftFd < 0 || !readers_.MoreBelow(parent)) {
    return;
  }
  UniqueFd fd(openat(leftFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The directory left may have been moved on the host, so ".." counts only if it is the very
  // directory that was closed.
  if (fd && IdentityOf(fd.Get()) == parent.ClosedAs()) {
    parent.Regained(fd.Release());
  }
}

void DirectoryWalker::CloseAboveBudget(DirectoryPath& path) {
  // With 10 levels and a budget of 3, levels 7 to 9 stay open and closing starts at 6. It stops at
  // the first level found closed, taking those above it as dealt with earlier.
  for (auto i = path.size(); i > budget_.pathLevels; --i) {
    auto& level = *path[i - 1 - budget_.pathLevels];
    if (level.Fd() < 0) {
      break;
    }
    level.Close();
  }
}

}  // namespace platform

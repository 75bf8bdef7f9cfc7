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
  constexpr std::size_t kAheadPerReader = 4;
  return static_cast<unsigned>(
      std::min<std::size_t>(options.readerThreads, options.budget.readAhead / kAheadPerReader));
}

}  // namespace

DirectoryWalker::DirectoryWalker(PseudoMounts mounts, Options options)
    : mounts_(std::move(mounts)),
      budget_(options.budget),
      readers_(mounts_,
               ListingReaders::Options{ReadersFor(options), options.budget.readAhead,
                                       std::move(options.beforeOpening),
                                       std::move(options.beforeReaderTurn), options.emulator}) {}

WalkEnd DirectoryWalker::From(std::vector<DirectoryLevel>& path, bool absolute) {
  return WalkEnd{&path, absolute ? 1 : path.size(), {}};
}

std::shared_ptr<HostDirectory>& DirectoryWalker::HostOf(const DosDrive& drive, WalkEnd& end,
                                                        std::size_t index) {
  std::size_t known = index + 1;
  while (known > 0 && !end.Level(known - 1).host) {
    --known;
  }
  for (; known <= index; ++known) {
    auto& level = end.Level(known);
    level.host = known == 0 ? readers_.Root(drive.hostRoot)
                            : readers_.Below(end.Level(known - 1).host, level.hostName);
  }
  return end.Level(index).host;
}

int DirectoryWalker::Fd(const DosDrive& drive, WalkEnd& end, std::size_t index,
                        const SubjectText& subject) {
  if (const int fd = FdOf(end.Level(index)); fd >= 0) {
    return fd;
  }
  // From the deepest open level above this one, down to it.
  HostOf(drive, end, index);
  std::size_t open = index;
  while (open > 0 && FdOf(end.Level(open - 1)) < 0) {
    --open;
  }
  for (; open <= index; ++open) {
    auto& level = end.Level(open);
    const auto opened =
        readers_.Open(*level.host, open == 0 ? drive.heldRoot->Get() : FdOf(end.Level(open - 1)));
    if (opened.fd < 0) {
      drive.RaiseHostError(opened.error, HostOperation::kEnterDirectory, subject());
    }
  }
  return FdOf(end.Level(index));
}

std::shared_ptr<const DirListing> DirectoryWalker::Listing(const DosDrive& drive, WalkEnd& end,
                                                           std::size_t index,
                                                           const SubjectText& subject,
                                                           bool searched) {
  auto& level = end.Level(index);
  if (!level.listing || (searched && !level.searched)) {
    if (!level.listing && FdOf(level) < 0) {
      Fd(drive, end, index, subject);
    }
    level.searched = level.searched || searched;
    auto listed = readers_.Read(*level.host, searched);
    if (!listed.listing) {
      drive.RaiseHostError(listed.error, HostOperation::kEnterDirectory, subject());
    }
    level.listing = std::move(listed.listing);
  }
  return level.listing;
}

void DirectoryWalker::Walk(const DosDrive& drive, WalkEnd& end,
                           std::span<const std::string_view> components,
                           const SubjectText& subject) {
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
    const auto hostName = listing->HostName(*entry);
    const int parentFd = Fd(drive, end, parent, subject);
    auto child = readers_.Enter(end.Level(parent).host, hostName, parentFd);
    if (child.opened.fd < 0) {
      drive.RaiseHostError(child.opened.error, HostOperation::kEnterDirectory, subject());
    }
    DirectoryLevel level;
    level.dosName = listing->DosName(*entry);
    level.hostName = hostName;
    level.host = std::move(child.directory);
    end.added.push_back(std::move(level));
    // Only the deepest levels of a long walk stay open.
    if (end.added.size() > budget_.pathLevels) {
      Close(end.added[end.added.size() - 1 - budget_.pathLevels]);
    }
  }
}

void DirectoryWalker::Enter(DosDrive& drive, WalkEnd end, const SubjectText& subject) {
  auto& levels = *end.from;
  if (!end.Directory().host) {
    Fd(drive, end, end.Last(), subject);  // the directory is there
  }
  if (end.added.empty() && end.kept < levels.size()) {
    RegainParent(levels[end.kept - 1], levels[end.kept]);
  }
  DiscardHosts(levels, end.kept);
  drive.SetPath(end.kept, std::move(end.added));
  CloseAboveBudget(levels);
}

void DirectoryWalker::Forget(DosDrive& drive) {
  DiscardHosts(drive.levels, 0);
  drive.DropCache();
  readers_.ForgetQueued();
}

void DirectoryWalker::DiscardHosts(std::vector<DirectoryLevel>& path, std::size_t from) {
  std::vector<std::shared_ptr<HostDirectory>> hosts;
  for (auto i = from; i < path.size(); ++i) {
    if (path[i].host) {
      hosts.push_back(std::move(path[i].host));
    }
  }
  if (!hosts.empty()) {
    readers_.Discard(std::move(hosts));
  }
}

void DirectoryWalker::RegainParent(DirectoryLevel& parent, const DirectoryLevel& left) {
  const int leftFd = FdOf(left);
  if (!parent.host || !parent.closedAs || leftFd < 0 || !readers_.MoreBelow(*parent.host)) {
    return;
  }
  UniqueFd fd(openat(leftFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd && IdentityOf(fd.Get()) == parent.closedAs) {
    readers_.SetFd(*parent.host, fd.Release());
    parent.closedAs.reset();
  }
}

void DirectoryWalker::CloseAboveBudget(std::vector<DirectoryLevel>& path) {
  for (auto i = path.size(); i > budget_.pathLevels; --i) {
    auto& level = path[i - 1 - budget_.pathLevels];
    if (FdOf(level) < 0) {
      break;
    }
    Close(level);
  }
}

void DirectoryWalker::Close(DirectoryLevel& level) {
  level.closedAs = IdentityOf(FdOf(level));
  readers_.SetFd(*level.host, -1);
}

int DirectoryWalker::FdOf(const DirectoryLevel& level) const {
  return level.host ? readers_.FdOf(*level.host) : -1;
}

}  // namespace platform

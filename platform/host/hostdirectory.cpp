/*
 * Makes the directories of a walk, opens and reads them on the host, and guards the descriptor and
 * claim that the walk shares with reader threads. OpenOnHost and ReadOnHost only return what they
 * found; Keep stores it afterwards, so a reader whose claim was taken back can drop its result. A
 * child refers to its parent weakly, while the parent holds its children. Callers set the stage to
 * kRead after Keep, which hands the result to the walk.
 */
#include "platform/host/hostdirectory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "platform/dos/dosentry.h"
#include "platform/host/aheadbudget.h"
#include "platform/host/hostpath.h"

namespace platform {

namespace {

constexpr int kRootOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// A subdirectory is entered only as itself, never through a symbolic link.
constexpr int kSubdirectoryOpen = kRootOpen | O_NOFOLLOW;

// Whether a walk enters the subdirectory the entry stands for.
bool IsWalked(const DirListing::Entry& entry) {
  // AddReachable sets the system bit on links to directories, mount points and directories without
  // access, so none of these is entered.
  return (entry.attribute & kAttrDirectory) != 0 && (entry.attribute & kAttrSystem) == 0;
}

// A drive's root, from the descriptor held for it (below which "." is the
// directory itself, whatever has its path now), else by its path. Removed
// meanwhile, it is gone (ENOENT) as its path is.
int OpenRoot(const std::string& hostPath, int heldRoot) {
  if (heldRoot < 0) {
    return open(hostPath.c_str(), kRootOpen);
  }
  UniqueFd fd(openat(heldRoot, ".", kRootOpen));
  struct stat info {};
  // A removed directory can still be opened through the held descriptor, but its link count is 0.
  if (fd && fstat(fd.Get(), &info) == 0 && info.st_nlink == 0) {
    errno = ENOENT;
    return -1;
  }
  return fd.Release();
}

std::string RouteBelow(const std::string& route, std::string_view hostName,
                       const PseudoMounts& mounts) {
  // An empty route stays empty all the way down: with a mount at /a/m, /a keeps its route and /a/x
  // loses it, and nothing below /a/x asks again.
  if (route.empty()) {
    return {};
  }
  auto path = HostChildPath(route, hostName);
  return mounts.Leads(path) ? path : std::string();
}

}  // namespace

HostDirectory::~HostDirectory() {
  Uncount();
}

std::shared_ptr<HostDirectory> HostDirectory::Root(const std::string& hostPath,
                                                   const PseudoMounts& mounts) {
  return std::make_shared<HostDirectory>(
      hostPath, std::string(), mounts.Leads(hostPath) ? hostPath : "",
      WalkPosition::Below(nullptr, 0), std::weak_ptr<HostDirectory>());
}

std::shared_ptr<HostDirectory> HostDirectory::Below(const std::shared_ptr<HostDirectory>& parent,
                                                    std::string_view hostName,
                                                    std::string_view dosName, std::size_t index,
                                                    const PseudoMounts& mounts) {
  return std::make_shared<HostDirectory>(
      std::string(hostName), std::string(dosName), RouteBelow(parent->route_, hostName, mounts),
      WalkPosition::Below(parent->position_, static_cast<std::uint32_t>(index)), parent);
}

int HostDirectory::Fd() const {
  return fdNumber_;
}

void HostDirectory::SetFd(int fd) {
  // Declared before the lock, so the old descriptor is let go after the lock is released; it
  // closes only once no reader still shares it through ParentFd.
  auto replaced = fd >= 0 ? std::make_shared<const UniqueFd>(fd) : nullptr;
  const std::lock_guard lock(lock_);
  fd_.swap(replaced);
  fdNumber_ = fd;
}

void HostDirectory::Close() {
  closedAs_ = IdentityOf(Fd());
  SetFd(-1);
}

void HostDirectory::Regained(int fd) {
  SetFd(fd);
  closedAs_.reset();
}

std::shared_ptr<const UniqueFd> HostDirectory::ParentFd() const {
  const auto parent = parent_.lock();
  if (!parent) {
    return nullptr;
  }
  const std::lock_guard lock(parent->lock_);
  return parent->fd_;
}

bool HostDirectory::Claim(AheadBudget& budget) {
  const std::lock_guard lock(lock_);
  auto waiting = Stage::kWaiting;
  // Both tests happen under the lock that Uncount takes to set entered_, so a directory the walk
  // has entered cannot be claimed afterwards. On false the room in the budget is still the
  // caller's.
  if (entered_ || !stage_.compare_exchange_strong(waiting, Stage::kClaimed)) {
    return false;
  }
  counted_ = &budget;
  claimedAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
  return true;
}

void HostDirectory::Uncount(bool entered) {
  AheadBudget* budget = nullptr;
  {
    const std::lock_guard lock(lock_);
    entered_ = entered_ || entered;
    // The exchange lets only one caller find the budget, so the place is given back once however
    // often this runs.
    budget = std::exchange(counted_, nullptr);
  }
  if (budget != nullptr) {
    budget->GiveAhead();
  }
}

Opened HostDirectory::OpenOnHost(const HostReach& reach, int parentFd) const {
  int fd = -1;
  if (position_->depth == 0) {
    fd = OpenRoot(hostName_, parentFd);
  } else {
    if (reach.beforeOpening) {
      reach.beforeOpening(hostName_);
    }
    fd = openat(parentFd, hostName_.c_str(), kSubdirectoryOpen);
  }
  return Opened{fd, fd < 0 ? errno : 0};
}

HostDirectory::Reading HostDirectory::ReadOnHost(const std::shared_ptr<HostDirectory>& self,
                                                 const HostReach& reach, int fd,
                                                 std::span<std::uint64_t> buffer) const {
  Reading reading;
  auto listing = std::make_shared<DirListing>();
  reading.error = listing->Read(fd, route_, reach.mounts, buffer, reach.emulator);
  if (reading.error != 0) {
    return reading;
  }
  for (const auto& entry : listing->Entries()) {
    if (IsWalked(entry)) {
      // The index counts walked subdirectories only: with directory A, file B and directory C, A
      // gets 0 and C gets 1.
      reading.below.push_back(Below(self, listing->HostName(entry), listing->DosName(entry),
                                    reading.below.size(), reach.mounts));
      reading.below.back()->listedInode = entry.inode;
    }
  }
  reading.listing = std::move(listing);
  return reading;
}

void HostDirectory::Keep(Reading reading) {
  if (reading.listing) {
    listing_ = std::move(reading.listing);
    below_ = std::move(reading.below);
  } else {
    readError_ = reading.error;
  }
}

}  // namespace platform

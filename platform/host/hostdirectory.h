#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/hostdir.h"
#include "platform/host/hostidentity.h"
#include "platform/host/pseudomounts.h"
#include "platform/host/walkorder.h"
#include "platform/system/uniquefd.h"

namespace platform {

class AheadBudget;

// How the directories of a walk are reached on the host, the same on every
// thread: the pseudo file systems to pass over, a call made right before a
// subdirectory is opened, with its host name (lets a test change the host at
// that moment), and whose names the listings hold.
struct HostReach {
  const PseudoMounts& mounts;
  std::function<void(std::string_view)> beforeOpening;
  DosEmulator emulator = DosEmulator::kDosbox074;
};

// A descriptor, or -1 and the errno of the failure.
struct Opened {
  int fd = -1;
  int error = 0;
};

// One host directory as a walk knows it: its names, where it comes in the
// walk, its descriptor while it holds one and what reading it gave. It is
// opened below its parent without following a symbolic link, then read,
// once, by whoever claims it first: a reader ahead of the walk, or the walk
// itself when it gets there first. Once read, the subdirectories a walk
// enters are directories of their own, to be read ahead in turn.
//
// The walk's own thread asks and changes everything but the descriptor,
// which readers take to open subdirectories below it, and the claim; what
// a reader finds is the walk's once the directory is read.
class HostDirectory : public std::enable_shared_from_this<HostDirectory> {
 public:
  // In this order; a directory that cannot be opened goes on to kRead, and
  // one a reader could not open for want of descriptors back to kWaiting,
  // as does one the walk takes back from the reader that claimed it. A
  // reader that has read it publishes what it found (kPublishing), then
  // the directory is read.
  enum class Stage : std::uint8_t { kWaiting, kClaimed, kPublishing, kOpened, kRead };

  HostDirectory(std::string hostName, std::string dosName, std::string route,
                std::shared_ptr<const WalkPosition> position, std::weak_ptr<HostDirectory> parent)
      : hostName_(std::move(hostName)),
        dosName_(std::move(dosName)),
        route_(std::move(route)),
        position_(std::move(position)),
        parent_(std::move(parent)) {}
  ~HostDirectory();
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;

  // A drive's root, to be opened by its host path (or from the descriptor
  // the drive holds for it).
  static std::shared_ptr<HostDirectory> Root(const std::string& hostPath,
                                             const PseudoMounts& mounts);
  // The subdirectory hostName of parent, shown to DOS as dosName, the
  // index-th of those a walk enters there.
  static std::shared_ptr<HostDirectory> Below(const std::shared_ptr<HostDirectory>& parent,
                                              std::string_view hostName, std::string_view dosName,
                                              std::size_t index, const PseudoMounts& mounts);

  const std::string& HostName() const { return hostName_; }
  const std::string& DosName() const { return dosName_; }  // empty at a root
  const std::shared_ptr<const WalkPosition>& Position() const { return position_; }

  // Whether nobody has opened it yet; whether it has been read (or found
  // not to open).
  bool IsUnopened() const { return stage_ == Stage::kWaiting; }
  // When a reader last claimed it.
  std::chrono::steady_clock::time_point ClaimedAt() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(claimedAt_.load()));
  }
  bool IsRead() const { return stage_ == Stage::kRead; }

  // Where the drive's path text ends at this directory (see DosDrive).
  std::size_t pathTextEnd = 0;
  // Its inode as its parent's listing gave it (none at a root): which
  // directory it is, known without asking the host again.
  std::uint64_t listedInode = 0;

  // Its descriptor, -1 while it has none.
  int Fd() const;
  // Gives it another descriptor (none: -1), closing the one it had.
  void SetFd(int fd);
  // Closes its descriptor, noting which directory it was: one reached again
  // through ".." must be this one.
  void Close();
  const std::optional<HostIdentity>& ClosedAs() const { return closedAs_; }
  void Regained(int fd);

 private:
  friend class ListingReaders;

  // Opens it, as a root (from heldRoot, the descriptor the drive holds for
  // it, else by its path) or below parentFd.
  Opened OpenOnHost(const HostReach& reach, int parentFd) const;
  // What reading it gave: its listing and the subdirectories a walk enters,
  // or the errno of the failure.
  struct Reading {
    std::shared_ptr<const DirListing> listing;
    std::vector<std::shared_ptr<HostDirectory>> below;
    int error = 0;
  };
  Reading ReadOnHost(const std::shared_ptr<HostDirectory>& self, const HostReach& reach, int fd,
                     std::span<std::uint64_t> buffer) const;
  // Makes what was read its own; the stage is left to the caller.
  void Keep(Reading reading);

  // The parent's descriptor, shared so that it stays open while a reader
  // opens this directory below it; none when the walk has closed it.
  std::shared_ptr<const UniqueFd> ParentFd() const;
  // For a reader that has taken room for it in budget: takes the directory,
  // counted there, unless the walk has entered it or someone has claimed it.
  bool Claim(AheadBudget& budget);
  // Moves a claimed directory on to next (a reader about to make what it
  // found the walk's, or giving it up; the walk taking it back), unless it
  // is claimed no longer: whether it did.
  bool LeaveClaim(Stage next) {
    auto claimed = Stage::kClaimed;
    return stage_.compare_exchange_strong(claimed, next);
  }
  // It no longer counts against the directories read ahead; entered, the
  // walk has taken it, and no reader claims it from now on.
  void Uncount(bool entered = false);

  const std::string hostName_;  // the host path at a drive's root
  const std::string dosName_;
  // The host path while a pseudo file system is mounted somewhere below,
  // else empty (see PseudoMounts::Leads).
  const std::string route_;
  const std::shared_ptr<const WalkPosition> position_;
  const std::weak_ptr<HostDirectory> parent_;  // none at a drive's root

  std::atomic<Stage> stage_{Stage::kWaiting};
  std::atomic<std::chrono::steady_clock::rep> claimedAt_{0};
  mutable std::mutex lock_;  // guards fd_, entered_ and counted_
  std::shared_ptr<const UniqueFd> fd_;
  std::atomic<int> fdNumber_{-1};   // fd_'s, to ask without the lock
  bool entered_ = false;            // the walk has taken it, and opens it itself if no reader has
  AheadBudget* counted_ = nullptr;  // the budget it counts against, while it does

  // Set before the stage goes on to kRead, then the walk's.
  int openError_ = 0;
  std::shared_ptr<const DirListing> listing_;
  int readError_ = 0;
  std::exception_ptr failure_;  // what a reader thread met instead of a host error
  // The subdirectories not yet entered, in listing order; an entered one
  // leaves an empty place.
  std::vector<std::shared_ptr<HostDirectory>> below_;
  std::size_t nextBelow_ = 0;
  bool queued_ = false;  // below_ has gone to the readers

  std::optional<HostIdentity> closedAs_;
};

}  // namespace platform

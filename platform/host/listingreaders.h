#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/host/hostdir.h"
#include "platform/host/pseudomounts.h"
#include "platform/host/walkorder.h"
#include "platform/system/uniquefd.h"
#include "platform/system/workerthreads.h"

namespace platform {

class ListingReaders;

// One host directory as a walk meets it: opened below its parent without
// following a symbolic link, then read. Either a reader thread does it ahead
// of the walk or the walk does it when it gets there first. Once read, the
// subdirectories a walk enters get directories of their own, to be read
// ahead in turn.
class HostDirectory : public std::enable_shared_from_this<HostDirectory> {
 public:
  HostDirectory(std::string hostName, std::string route,
                std::shared_ptr<const WalkPosition> position)
      : hostName_(std::move(hostName)), route_(std::move(route)), position_(std::move(position)) {}
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;

 private:
  friend class ListingReaders;
  // In this order; a directory that cannot be opened goes on to kRead.
  enum class Stage { kWaiting, kOpening, kOpened, kReading, kRead };

  const std::string hostName_;  // the host path at a drive's root
  // The host path while a pseudo file system is mounted somewhere below,
  // else empty (see PseudoMounts::Leads).
  const std::string route_;
  const std::shared_ptr<const WalkPosition> position_;
  // All below is guarded by the readers' lock.
  std::weak_ptr<HostDirectory> parent_;  // none at a drive's root
  Stage stage_ = Stage::kWaiting;
  std::shared_ptr<const UniqueFd> fd_;
  int openError_ = 0;
  std::shared_ptr<const DirListing> listing_;
  int readError_ = 0;
  std::exception_ptr failure_;  // what a reader thread met instead of a host error
  // The subdirectories not yet entered, in listing order; an entered one
  // leaves an empty place.
  std::vector<std::shared_ptr<HostDirectory>> below_;
  std::size_t nextBelow_ = 0;
  bool entered_ = false;  // the walk has taken it, and opens it itself if no reader has
  bool queued_ = false;   // below_ has gone to the readers
  // Held while the directory counts against the readers' limit of
  // directories read ahead.
  std::shared_ptr<void> aheadToken_;
};

// Reads the directories ahead of a depth-first walk (the subdirectories of
// those it has read, and theirs) on reader threads, at most a given number
// ahead, the next ones the walk will enter first. The walk takes each
// directory as it enters it, in its own order, read or not. The readers
// live from the first directory read ahead until the walk forgets what is
// queued; they wait on conditions only.
//
// Every descriptor they hold counts against the most ahead: those of the
// directories read ahead and those the walk has left, until closed. An open
// that finds the process out of descriptors first closes those left, then
// tries again.
class ListingReaders {
 public:
  struct Options {
    unsigned threads = 0;       // none: the walk reads every directory itself
    std::size_t mostAhead = 0;  // descriptors read ahead or left to close
    // Called right before a subdirectory is opened, on whichever thread opens
    // it, with its host name: lets a test change the host at that moment.
    std::function<void(std::string_view)> beforeOpening;
    // Called on a reader thread before each turn of work: lets a test hold
    // the readers back.
    std::function<void()> beforeReaderTurn;
    DosEmulator emulator = DosEmulator::kDosbox074;  // whose names the listings hold
  };

  ListingReaders(const PseudoMounts& mounts, Options options);
  ~ListingReaders();
  ListingReaders(const ListingReaders&) = delete;
  ListingReaders& operator=(const ListingReaders&) = delete;

  // What the walk does while it waits for a reader (called about every 10 ms).
  void SetPatience(std::function<void()> patience) { patience_ = std::move(patience); }

  // A drive's root, to be opened by its host path.
  std::shared_ptr<HostDirectory> Root(const std::string& hostPath) const;
  // The subdirectory hostName of parent, to be opened below it: the one
  // being read ahead if there is one. parent stops reading it ahead.
  std::shared_ptr<HostDirectory> Below(const std::shared_ptr<HostDirectory>& parent,
                                       std::string_view hostName);

  // A descriptor, or -1 and the errno of the failure.
  struct Opened {
    int fd = -1;
    int error = 0;
  };
  // Below and Open at once.
  struct Entered {
    std::shared_ptr<HostDirectory> directory;
    Opened opened;
  };
  Entered Enter(const std::shared_ptr<HostDirectory>& parent, std::string_view hostName,
                int parentFd);
  // Opens the directory unless it is open (below parentFd, the parent's
  // descriptor; at a root, parentFd is the descriptor the drive holds for
  // it, or -1 to open it by its path; again when its descriptor was closed).
  // What a reader thread met instead of a host error is thrown.
  Opened Open(HostDirectory& directory, int parentFd);
  // A listing, or nullptr and the errno of the failure.
  struct Listed {
    std::shared_ptr<const DirListing> listing;
    int error = 0;
  };
  // Reads the directory, once opened, unless that is done. With readAhead
  // (the walk searches it, rather than passing through it), its
  // subdirectories are read ahead. Throws as Open does.
  Listed Read(HostDirectory& directory, bool readAhead);

  // Gives the directory another descriptor (none: -1).
  void SetFd(HostDirectory& directory, int fd);
  // The directory's descriptor, -1 while it has none.
  int FdOf(const HostDirectory& directory) const;
  // Whether subdirectories of it that a walk enters are still to come.
  bool MoreBelow(const HostDirectory& directory) const;
  // The walk is done with the directories: a reader thread closes them and
  // lets them go, so that the walk need not wait for that, unless too many
  // are left to close.
  void Discard(std::vector<std::shared_ptr<HostDirectory>> directories);
  // Drops the directories still to be read ahead: the walk has left them.
  // The readers are asked to end.
  void ForgetQueued();

 private:
  // How many directories count against the limit, and the readers' wake-up
  // when there is work or room for it; directories may outlive the readers.
  struct Shared {
    std::atomic<std::size_t> ahead{0};
    std::condition_variable queued;
    std::size_t refillAt = 0;  // readers that found no room wait until this few are ahead
  };
  class AheadToken;

  void Work(std::uint64_t generation);
  // Starts the readers unless they run; the lock is held.
  void StartThreads();
  // Asks the readers to end; the lock is held.
  void Retire();
  // Lets go of the directories discarded; the lock is held on entry and on
  // return.
  void LetGoDiscarded(std::unique_lock<std::mutex>& lock);
  // The next directory a reader may take, with its parent's descriptor.
  std::shared_ptr<HostDirectory> TakeQueued(std::shared_ptr<const UniqueFd>& parentFd);
  // With the lock held: Below, Open.
  std::shared_ptr<HostDirectory> TakeBelow(const std::shared_ptr<HostDirectory>& parent,
                                           std::string_view hostName);
  Opened OpenUnderLock(HostDirectory& directory, int parentFd, std::unique_lock<std::mutex>& lock);
  // Opens the directory on the walk's thread; the lock is held on entry and
  // on return.
  void OpenHere(HostDirectory& directory, int parentFd, std::unique_lock<std::mutex>& lock);
  // Opens the directory on the walk's thread, without the lock held, making
  // room first when the process is out of descriptors.
  Opened OpenMakingRoom(const HostDirectory& directory, int parentFd,
                        std::unique_lock<std::mutex>& lock);
  // Opens the directory itself, as a root or below parentFd.
  Opened OpenOnHost(const HostDirectory& directory, int parentFd) const;
  void ReadHere(const std::shared_ptr<HostDirectory>& directory, std::span<std::uint64_t> buffer,
                std::unique_lock<std::mutex>& lock);
  // What reading a directory gave: its listing and the subdirectories a walk
  // enters, or the errno of the failure.
  struct Reading {
    std::shared_ptr<const DirListing> listing;
    std::vector<std::shared_ptr<HostDirectory>> below;
    int error = 0;
  };
  // Reads the open directory, without the lock.
  Reading ReadOnHost(const std::shared_ptr<HostDirectory>& directory, int fd,
                     std::span<std::uint64_t> buffer) const;
  // With the lock held: makes what was read the directory's.
  void Publish(HostDirectory& directory, Reading reading);
  // Opens and reads a directory ahead of the walk, on a reader thread.
  void ReadAhead(const std::shared_ptr<HostDirectory>& directory,
                 std::shared_ptr<const UniqueFd> parentFd, std::span<std::uint64_t> buffer,
                 std::unique_lock<std::mutex>& lock);
  // Takes the lock.
  std::unique_lock<std::mutex> Lock() const;
  // Waits while a reader opens or reads the directory, then throws what
  // it met instead of a host error.
  void WaitWhileRead(HostDirectory& directory, std::unique_lock<std::mutex>& lock);
  // The subdirectories of a freshly read directory that a walk enters.
  std::vector<std::shared_ptr<HostDirectory>> WalkedBelow(
      const std::shared_ptr<HostDirectory>& directory, const DirListing& listing) const;
  // Queues a read directory's subdirectories for the reader threads, once.
  void QueueBelow(HostDirectory& directory);
  std::string RouteBelow(const std::string& route, std::string_view hostName) const;
  // The subdirectory hostName of parent, the index-th of those a walk enters.
  std::shared_ptr<HostDirectory> Subdirectory(const std::shared_ptr<HostDirectory>& parent,
                                              std::string_view hostName, std::size_t index) const;

  const PseudoMounts& mounts_;
  Options options_;
  std::function<void()> patience_;

  mutable std::mutex lock_;
  std::condition_variable changed_;  // a directory moved on a stage
  // The directories to read ahead, the one the walk reaches first on top.
  struct Queued {
    std::shared_ptr<const WalkPosition> position;
    std::weak_ptr<HostDirectory> directory;
  };
  struct WalkedLater {
    bool operator()(const Queued& a, const Queued& b) const {
      return WalksBefore(b.position.get(), a.position.get());
    }
  };
  std::priority_queue<Queued, std::vector<Queued>, WalkedLater> queue_;
  std::shared_ptr<Shared> shared_;
  std::vector<std::uint64_t> walkBuffer_;
  std::vector<std::shared_ptr<HostDirectory>> discarded_;
  std::size_t discardedFds_ = 0;  // descriptors the discarded hold
  // The readers that run take work while it is theirs: asked to end, they
  // leave it to the next ones.
  std::uint64_t generation_ = 0;
  bool running_ = false;
  std::vector<WorkerThreads::Id> threads_;
};

}  // namespace platform

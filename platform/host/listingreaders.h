#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/aheadbudget.h"
#include "platform/host/hostdir.h"
#include "platform/host/hostdirectory.h"
#include "platform/host/leftdirectories.h"
#include "platform/host/pseudomounts.h"
#include "platform/host/readaheadqueue.h"
#include "platform/host/readpace.h"
#include "platform/host/readwait.h"
#include "platform/system/workerthreads.h"

namespace platform {

// Reads the directories ahead of a depth-first walk (the subdirectories of
// those it has read, and theirs) on reader threads, at most a given number
// ahead, the next ones the walk will enter first. The walk takes each
// directory as it enters it, in its own order, read or not, and reads one
// itself when no reader has read it yet: rather than wait for one that has
// claimed it and may be waiting for a processor, it takes it back. A reader
// queues the subdirectories of the one it has just read and goes on with
// one of the first few the walk will reach; readers are started as the work
// they find outgrows them, up to a given number, fewer on a busy machine,
// and live until the walk forgets what is queued; they never spin, and wait
// for work in the kernel only.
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
  // Asks the readers to end and waits for them.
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
                                       std::string_view hostName, std::string_view dosName);

  // Below and Open at once.
  struct Entered {
    std::shared_ptr<HostDirectory> directory;
    Opened opened;
  };
  Entered Enter(const std::shared_ptr<HostDirectory>& parent, std::string_view hostName,
                std::string_view dosName, int parentFd);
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
  Listed Read(const std::shared_ptr<HostDirectory>& directory, bool readAhead);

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
  // A directory a reader has claimed, with its parent's descriptor.
  struct Claimed {
    std::shared_ptr<HostDirectory> directory;
    std::shared_ptr<const UniqueFd> parentFd;
  };

  void Work(std::uint64_t generation);
  // Wakes idle readers for work just queued and starts readers for the
  // rest, up to the most, unless the walk has forgotten it.
  void WakeOrStart(std::size_t work, std::uint64_t generation);
  WorkerThreads::Id StartReader(std::uint64_t generation);
  // With the start lock held: asks the readers to end, forgetting what is
  // queued.
  void Retire();
  // Claims the directory, for which room is taken, unless the walk or
  // another reader has it or the walk has closed its parent.
  Claimed ClaimWithRoom(std::shared_ptr<HostDirectory> directory);
  // Claims the next directory to read ahead if there is room. Those passed
  // over go into dropped, to be let go by the caller.
  Claimed TakeQueued(std::vector<std::shared_ptr<HostDirectory>>& dropped);
  // Claims the directory, the first below the one a reader has just read,
  // if there is room.
  Claimed ClaimFirst(std::shared_ptr<HostDirectory> directory);
  // Opens and reads a claimed directory ahead of the walk; what it claims
  // next.
  Claimed ReadAhead(Claimed claimed, std::uint64_t generation, std::span<std::uint64_t> buffer);
  // The reader gives up a directory it claimed: the walk opens it itself.
  void GiveBack(HostDirectory& directory);
  void Finish(HostDirectory& directory, HostDirectory::Stage stage);

  // Waits while a reader opens or reads the directory, for a while: a reader
  // much slower than the readers' pace is taken to be waiting for a
  // processor, and the walk takes the directory back to read it itself,
  // letting go what that reader reads. Waits while a reader makes what it read the walk's, then
  // throws what it met instead of a host error.
  void WaitWhileClaimed(HostDirectory& directory);
  // Opens the directory on the walk's thread, making room first when the
  // process is out of descriptors.
  Opened OpenMakingRoom(const HostDirectory& directory, int parentFd);
  // Queues a read directory's subdirectories for the reader threads, once.
  void QueueBelow(HostDirectory& directory);

  const HostReach reach_;
  const unsigned threads_;
  const std::function<void()> beforeReaderTurn_;
  std::function<void()> patience_;

  ReadAheadQueue queue_;
  AheadBudget budget_;
  LeftDirectories left_;
  ReadWait wait_;
  ReadPace pace_;
  std::vector<std::uint64_t> walkBuffer_;

  // The readers that run take work while it is theirs, of the queue's
  // generation: asked to end, they leave it to the next ones. Changed with
  // the start lock held.
  std::mutex startLock_;
  std::atomic<bool> running_{false};
  std::atomic<std::size_t> started_{0};  // readers of this generation
  std::atomic<unsigned> most_{0};        // of this generation, for the machine's load
  std::vector<WorkerThreads::Id> ids_;
};

}  // namespace platform

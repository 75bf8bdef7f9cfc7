#include "platform/host/listingreaders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/host/readercount.h"

namespace platform {

namespace {

constexpr std::size_t kRecordBufferWords = 8192;  // 64 KiB of raw directory records

// Readers that share a heap of the queue: more heaps would keep them further
// apart, but leave more of the directories the walk comes to first unread.
constexpr unsigned kReadersPerHeap = 4;

// The process is out of descriptors: closing some lets the open succeed.
bool IsOutOfDescriptors(int error) {
  return error == EMFILE || error == ENFILE;
}

}  // namespace

ListingReaders::ListingReaders(const PseudoMounts& mounts, Options options)
    : reach_{mounts, std::move(options.beforeOpening), options.emulator},
      threads_(options.mostAhead == 0 ? 0 : options.threads),
      beforeReaderTurn_(std::move(options.beforeReaderTurn)),
      queue_((threads_ + kReadersPerHeap - 1) / kReadersPerHeap),
      budget_(options.mostAhead, [this] { queue_.Wakes().WakeAll(); }),
      left_(budget_),
      walkBuffer_(kRecordBufferWords) {}

// The readers only wait for work or room: asked to end, each does at once.
// A reader may start others on its way out: they are awaited in turn.
ListingReaders::~ListingReaders() {
  for (;;) {
    std::vector<WorkerThreads::Id> ids;
    {
      const std::lock_guard lock(startLock_);
      Retire();
      ids.swap(ids_);
    }
    if (ids.empty()) {
      return;
    }
    for (const auto id : ids) {
      WorkerThreads::OfProcess().Await(id);
    }
  }
}

std::shared_ptr<HostDirectory> ListingReaders::Root(const std::string& hostPath) const {
  return HostDirectory::Root(hostPath, reach_.mounts);
}

std::shared_ptr<HostDirectory> ListingReaders::Below(const std::shared_ptr<HostDirectory>& parent,
                                                     std::string_view hostName,
                                                     std::string_view dosName) {
  // What a reader found is the walk's once the directory is read.
  if (parent->stage_ == HostDirectory::Stage::kRead) {
    auto& below = parent->below_;
    // The walk enters them in order, so the next one is nearly always it.
    for (std::size_t i = parent->nextBelow_; i < below.size() + parent->nextBelow_; ++i) {
      auto& candidate = below[i % below.size()];
      if (candidate && candidate->hostName_ == hostName) {
        auto directory = std::move(candidate);
        parent->nextBelow_ = i % below.size() + 1;
        directory->Uncount(true);
        return directory;
      }
    }
  }
  auto directory =
      HostDirectory::Below(parent, hostName, dosName, parent->nextBelow_, reach_.mounts);
  directory->entered_ = true;
  return directory;
}

ListingReaders::Entered ListingReaders::Enter(const std::shared_ptr<HostDirectory>& parent,
                                              std::string_view hostName, std::string_view dosName,
                                              int parentFd) {
  auto directory = Below(parent, hostName, dosName);
  const auto opened = Open(*directory, parentFd);
  return Entered{std::move(directory), opened};
}

Opened ListingReaders::Open(HostDirectory& directory, int parentFd) {
  using Stage = HostDirectory::Stage;
  for (;;) {
    WaitWhileClaimed(directory);
    auto stage = directory.stage_.load();
    if (stage == Stage::kWaiting) {
      if (!directory.stage_.compare_exchange_strong(stage, Stage::kOpened)) {
        continue;  // a reader has just claimed it
      }
      const auto opened = OpenMakingRoom(directory, parentFd);
      if (opened.fd >= 0) {
        directory.SetFd(opened.fd);
      } else {
        directory.openError_ = opened.error;
        directory.stage_ = Stage::kRead;
      }
    } else if (directory.Fd() < 0 && directory.openError_ == 0) {
      const auto opened = OpenMakingRoom(directory, parentFd);
      if (opened.fd < 0) {
        return opened;
      }
      directory.SetFd(opened.fd);
    }
    break;
  }
  const int fd = directory.Fd();
  return fd >= 0 ? Opened{fd, 0} : Opened{-1, directory.openError_};
}

ListingReaders::Listed ListingReaders::Read(const std::shared_ptr<HostDirectory>& directory,
                                            bool readAhead) {
  using Stage = HostDirectory::Stage;
  WaitWhileClaimed(*directory);
  const auto stage = directory->stage_.load();
  const int fd = directory->Fd();
  if (stage == Stage::kWaiting || (stage == Stage::kOpened && fd < 0)) {
    return Listed{nullptr, EBADF};  // not open: nothing would ever read it
  }
  if (stage == Stage::kOpened) {
    directory->Keep(directory->ReadOnHost(directory, reach_, fd, walkBuffer_));
    directory->stage_ = Stage::kRead;
  }
  if (!directory->listing_) {
    return Listed{nullptr,
                  directory->readError_ != 0 ? directory->readError_ : directory->openError_};
  }
  if (readAhead) {
    QueueBelow(*directory);
  }
  return Listed{directory->listing_, 0};
}

bool ListingReaders::MoreBelow(const HostDirectory& directory) const {
  return directory.stage_ == HostDirectory::Stage::kRead &&
         directory.nextBelow_ < directory.below_.size();
}

void ListingReaders::Discard(std::vector<std::shared_ptr<HostDirectory>> directories) {
  const auto added = left_.Add(std::move(directories));
  // Their descriptors count against those read ahead: a reader closes them
  // before they add up, woken once as they pass a quarter of the most, and
  // the walk itself when none has come to it.
  const auto left = budget_.Left();
  const auto wakeAt = budget_.Most() / 4;
  if (!running_ || left > budget_.Most() / 2) {
    left_.LetGo();
  } else if (left > wakeAt && left - added <= wakeAt) {
    queue_.Wakes().Wake(1);
  }
}

void ListingReaders::ForgetQueued() {
  {
    const std::lock_guard lock(startLock_);
    Retire();
  }
  left_.LetGo();  // no reader is left to close them
}

void ListingReaders::Retire() {
  running_ = false;
  started_ = 0;
  queue_.Clear();
}

void ListingReaders::QueueBelow(HostDirectory& directory) {
  if (directory.queued_ || threads_ == 0) {
    return;
  }
  directory.queued_ = true;
  const auto generation = queue_.Generation();
  if (queue_.Push(directory.below_, generation)) {
    const auto& below = directory.below_;
    WakeOrStart(static_cast<std::size_t>(std::count_if(below.begin(), below.end(),
                                                       [](const auto& d) { return d != nullptr; })),
                generation);
  }
}

void ListingReaders::WakeOrStart(std::size_t work, std::uint64_t generation) {
  const auto idle = queue_.Wakes().Waiting();
  queue_.Wakes().Wake(std::min(work, idle));
  if (work <= idle || (running_ && started_ >= most_)) {
    return;
  }
  std::size_t starting = 0;
  {
    const std::lock_guard lock(startLock_);
    if (queue_.Generation() != generation) {
      return;  // the walk has forgotten that work
    }
    if (!running_) {
      running_ = true;
      most_ = ReadersForLoad(threads_, UsableProcessors(), OthersRunnable());
      // Readers asked to end may still be on their way out: only the ids of
      // those that have ended go.
      auto& workers = WorkerThreads::OfProcess();
      std::erase_if(ids_, [&workers](WorkerThreads::Id id) { return workers.HasEnded(id); });
    }
    const auto wanted = std::min<std::size_t>(most_, started_ + (work - idle));
    starting = wanted - std::min<std::size_t>(wanted, started_);
    started_ += starting;
  }
  // Not with the lock held: the threads' owner asks readers to end while it
  // holds its own.
  std::vector<WorkerThreads::Id> ids;
  for (; starting > 0; --starting) {
    ids.push_back(StartReader(generation));
  }
  const std::lock_guard lock(startLock_);
  ids_.insert(ids_.end(), ids.begin(), ids.end());
}

WorkerThreads::Id ListingReaders::StartReader(std::uint64_t generation) {
  return WorkerThreads::OfProcess().Start(
      "zv-reader", [this, generation] { Work(generation); },
      [this] {
        const std::lock_guard lock(startLock_);
        Retire();
      });
}

ListingReaders::Claimed ListingReaders::ClaimWithRoom(std::shared_ptr<HostDirectory> directory) {
  // Below a directory the walk has closed, the walk opens it itself.
  if (directory && directory->stage_ == HostDirectory::Stage::kWaiting) {
    auto parentFd = directory->ParentFd();
    if (parentFd && directory->Claim(budget_)) {
      return Claimed{std::move(directory), std::move(parentFd)};
    }
  }
  return {};
}

ListingReaders::Claimed ListingReaders::TakeQueued(
    std::vector<std::shared_ptr<HostDirectory>>& dropped) {
  if (!running_ || queue_.Empty() || !budget_.TryTakeAhead()) {
    return {};
  }
  while (running_) {
    auto popped = queue_.Pop();
    if (!popped) {
      break;
    }
    if (auto claimed = ClaimWithRoom(*popped); claimed.directory) {
      return claimed;
    }
    dropped.push_back(std::move(*popped));
  }
  budget_.GiveAhead();
  return {};
}

ListingReaders::Claimed ListingReaders::ClaimFirst(std::shared_ptr<HostDirectory> directory) {
  if (!running_ || !budget_.TryTakeAhead()) {
    return {};
  }
  auto claimed = ClaimWithRoom(std::move(directory));
  if (!claimed.directory) {
    budget_.GiveAhead();
  }
  return claimed;
}

ListingReaders::Claimed ListingReaders::ReadAhead(Claimed claimed, std::uint64_t generation,
                                                  std::span<std::uint64_t> buffer) {
  using Stage = HostDirectory::Stage;
  auto& directory = *claimed.directory;
  const auto opened = directory.OpenOnHost(reach_, claimed.parentFd->Get());
  UniqueFd fd(opened.fd);
  claimed.parentFd.reset();
  if (!fd) {
    // Out of descriptors, the walk opens it itself when it gets there, once
    // it has closed what it left.
    if (IsOutOfDescriptors(opened.error)) {
      GiveBack(directory);
    } else if (directory.LeaveClaim(Stage::kPublishing)) {
      directory.openError_ = opened.error;
      Finish(directory, Stage::kRead);
    }
    return {};
  }
  auto reading = directory.ReadOnHost(claimed.directory, reach_, fd.Get(), buffer);
  if (!directory.LeaveClaim(Stage::kPublishing)) {
    return {};  // the walk has taken it back and reads it itself
  }
  pace_.Took(std::chrono::steady_clock::now() - directory.ClaimedAt());
  directory.SetFd(fd.Release());
  // The first directory below, the next the walk comes to, is claimed before
  // the walk can get there; the others are queued once the walk has this
  // one, so that it does not wait for that.
  std::vector<std::shared_ptr<HostDirectory>> below;
  Claimed next;
  if (reading.listing && !reading.below.empty() && queue_.Generation() == generation) {
    below = reading.below;
    next = ClaimFirst(below.front());
    directory.queued_ = true;
  }
  directory.Keep(std::move(reading));
  Finish(directory, Stage::kRead);
  const auto others = std::span(below).subspan(next.directory ? 1 : 0);
  if (!others.empty() && queue_.Push(others, generation)) {
    WakeOrStart(others.size(), generation);
  }
  return next;
}

void ListingReaders::GiveBack(HostDirectory& directory) {
  directory.Uncount();
  if (directory.LeaveClaim(HostDirectory::Stage::kWaiting)) {
    wait_.Done(directory);
  }
}

void ListingReaders::Finish(HostDirectory& directory, HostDirectory::Stage stage) {
  directory.stage_ = stage;
  wait_.Done(directory);
}

void ListingReaders::Work(std::uint64_t generation) {
  std::vector<std::uint64_t> buffer(kRecordBufferWords);
  const auto ours = [&] { return queue_.Generation() == generation; };
  Claimed next;
  while (ours()) {
    if (beforeReaderTurn_) {
      beforeReaderTurn_();
      if (!ours()) {
        break;
      }
    }
    // Another reader letting go of what the walk left is not waited for.
    const bool othersClose = left_.Any() && !left_.TryLetGo();
    if (!next.directory) {
      const auto seen = queue_.Wakes().Seen();
      std::vector<std::shared_ptr<HostDirectory>> dropped;
      next = TakeQueued(dropped);
      if (!next.directory) {
        // Those passed over are the walk's: held while this reader waits,
        // they would keep open what the walk has left, uncounted.
        dropped.clear();
        // Work left means no room for it: the reader waits until half the
        // room is free again.
        const bool full = !queue_.Empty();
        if (ours() && (othersClose || !left_.Any()) &&
            (full ? !budget_.Refilled() : queue_.Empty())) {
          queue_.Wakes().Wait(seen);
        }
        continue;
      }
    }
    auto claimed = std::move(next);
    const auto directory = claimed.directory;
    try {
      next = ReadAhead(std::move(claimed), generation, buffer);
    } catch (...) {
      // The walk meets it on its own thread, when it gets to the directory,
      // unless it has taken the directory back. Once the directory is read,
      // what lies below that failed to be queued is left to the walk.
      const auto stage = directory->stage_.load();
      if (stage == HostDirectory::Stage::kPublishing ||
          directory->LeaveClaim(HostDirectory::Stage::kPublishing)) {
        directory->failure_ = std::current_exception();
        Finish(*directory, HostDirectory::Stage::kRead);
      }
    }
  }
  if (next.directory) {
    GiveBack(*next.directory);
  }
}

void ListingReaders::WaitWhileClaimed(HostDirectory& directory) {
  using Stage = HostDirectory::Stage;
  const auto takeBackAt = directory.ClaimedAt() + pace_.Patience();
  const auto busy = [&directory, takeBackAt] {
    const auto stage = directory.stage_.load();
    return stage == Stage::kPublishing ||
           (stage == Stage::kClaimed && std::chrono::steady_clock::now() < takeBackAt);
  };
  for (;;) {
    wait_.Await(directory, busy, patience_, takeBackAt);
    if (directory.stage_ != Stage::kClaimed || directory.LeaveClaim(Stage::kWaiting)) {
      break;
    }
  }
  if (directory.stage_ == Stage::kRead && directory.failure_) {
    std::rethrow_exception(directory.failure_);
  }
}

Opened ListingReaders::OpenMakingRoom(const HostDirectory& directory, int parentFd) {
  auto opened = directory.OpenOnHost(reach_, parentFd);
  if (opened.fd < 0 && IsOutOfDescriptors(opened.error)) {
    left_.LetGoAll(patience_);
    opened = directory.OpenOnHost(reach_, parentFd);
  }
  return opened;
}

}  // namespace platform

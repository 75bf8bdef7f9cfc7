#include "platform/host/listingreaders.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/dos/dosentry.h"
#include "platform/host/hostpath.h"

namespace platform {

namespace {

constexpr std::size_t kRecordBufferWords = 8192;  // 64 KiB of raw directory records
constexpr auto kPatienceInterval = std::chrono::milliseconds(10);
constexpr int kSpinsBeforeSleep = 64;
constexpr int kRootOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// A subdirectory is entered only as itself, never through a symbolic link.
constexpr int kSubdirectoryOpen = kRootOpen | O_NOFOLLOW;

// Whether a walk enters the subdirectory the entry stands for.
bool IsWalked(const DirListing::Entry& entry) {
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
  if (fd && fstat(fd.Get(), &info) == 0 && info.st_nlink == 0) {
    errno = ENOENT;
    return -1;
  }
  return fd.Release();
}

// The process is out of descriptors: closing some lets the open succeed.
bool IsOutOfDescriptors(int error) {
  return error == EMFILE || error == ENFILE;
}

}  // namespace

// Counts one directory against the limit of those read ahead while it lives.
class ListingReaders::AheadToken {
 public:
  explicit AheadToken(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {
    ++shared_->ahead;
  }
  // Readers are woken in a body once enough room is made, not one by one.
  ~AheadToken() {
    if (--shared_->ahead == shared_->refillAt) {
      shared_->queued.notify_all();
    }
  }
  AheadToken(const AheadToken&) = delete;
  AheadToken& operator=(const AheadToken&) = delete;

 private:
  std::shared_ptr<Shared> shared_;
};

ListingReaders::ListingReaders(const PseudoMounts& mounts, Options options)
    : mounts_(mounts),
      options_(std::move(options)),
      shared_(std::make_shared<Shared>()),
      walkBuffer_(kRecordBufferWords) {
  shared_->refillAt = options_.mostAhead / 2;
}

// The readers only wait on conditions: asked to end, each does at once.
ListingReaders::~ListingReaders() {
  {
    const auto lock = Lock();
    Retire();
  }
  for (const auto id : threads_) {
    WorkerThreads::OfProcess().Await(id);
  }
}

std::shared_ptr<HostDirectory> ListingReaders::Root(const std::string& hostPath) const {
  return std::make_shared<HostDirectory>(hostPath, mounts_.Leads(hostPath) ? hostPath : "",
                                         WalkPosition::Below(nullptr, 0));
}

std::string ListingReaders::RouteBelow(const std::string& route, std::string_view hostName) const {
  if (route.empty()) {
    return {};
  }
  auto path = HostChildPath(route, hostName);
  return mounts_.Leads(path) ? path : std::string();
}

std::shared_ptr<HostDirectory> ListingReaders::Subdirectory(
    const std::shared_ptr<HostDirectory>& parent, std::string_view hostName,
    std::size_t index) const {
  auto directory = std::make_shared<HostDirectory>(
      std::string(hostName), RouteBelow(parent->route_, hostName),
      WalkPosition::Below(parent->position_, static_cast<std::uint32_t>(index)));
  directory->parent_ = parent;
  return directory;
}

std::shared_ptr<HostDirectory> ListingReaders::Below(const std::shared_ptr<HostDirectory>& parent,
                                                     std::string_view hostName) {
  const auto lock = Lock();
  return TakeBelow(parent, hostName);
}

std::shared_ptr<HostDirectory> ListingReaders::TakeBelow(
    const std::shared_ptr<HostDirectory>& parent, std::string_view hostName) {
  auto& below = parent->below_;
  // The walk enters them in order, so the next one is nearly always it.
  for (std::size_t i = parent->nextBelow_; i < below.size() + parent->nextBelow_; ++i) {
    auto& candidate = below[i % below.size()];
    if (candidate && candidate->hostName_ == hostName) {
      auto directory = std::move(candidate);
      parent->nextBelow_ = i % below.size() + 1;
      // Released under the lock, so that a reader waiting for room wakes.
      directory->entered_ = true;
      directory->aheadToken_.reset();
      return directory;
    }
  }
  auto directory = Subdirectory(parent, hostName, parent->nextBelow_);
  directory->entered_ = true;
  return directory;
}

ListingReaders::Entered ListingReaders::Enter(const std::shared_ptr<HostDirectory>& parent,
                                              std::string_view hostName, int parentFd) {
  auto lock = Lock();
  auto directory = TakeBelow(parent, hostName);
  const auto opened = OpenUnderLock(*directory, parentFd, lock);
  return Entered{std::move(directory), opened};
}

ListingReaders::Opened ListingReaders::Open(HostDirectory& directory, int parentFd) {
  auto lock = Lock();
  return OpenUnderLock(directory, parentFd, lock);
}

ListingReaders::Opened ListingReaders::OpenUnderLock(HostDirectory& directory, int parentFd,
                                                     std::unique_lock<std::mutex>& lock) {
  WaitWhileRead(directory, lock);
  if (directory.stage_ == HostDirectory::Stage::kWaiting) {
    OpenHere(directory, parentFd, lock);
  } else if (!directory.fd_ && directory.openError_ == 0) {
    const auto opened = OpenMakingRoom(directory, parentFd, lock);
    if (opened.fd < 0) {
      return opened;
    }
    directory.fd_ = std::make_shared<const UniqueFd>(opened.fd);
  }
  if (!directory.fd_) {
    return Opened{-1, directory.openError_};
  }
  return Opened{directory.fd_->Get(), 0};
}

void ListingReaders::Discard(std::vector<std::shared_ptr<HostDirectory>> directories) {
  auto lock = Lock();
  for (const auto& directory : directories) {
    discardedFds_ += directory->fd_ ? 1 : 0;
  }
  discarded_.insert(discarded_.end(), std::make_move_iterator(directories.begin()),
                    std::make_move_iterator(directories.end()));
  // Their descriptors count against those read ahead: a reader closes them
  // before they add up, and the walk itself when none has come to it.
  if (!running_ || discardedFds_ > options_.mostAhead / 2) {
    LetGoDiscarded(lock);
  } else if (discardedFds_ > options_.mostAhead / 4) {
    shared_->queued.notify_one();
  }
}

void ListingReaders::LetGoDiscarded(std::unique_lock<std::mutex>& lock) {
  auto gone = std::move(discarded_);
  discarded_.clear();
  const auto closed = std::exchange(discardedFds_, 0);
  lock.unlock();
  gone.clear();
  lock.lock();
  // Readers that found no room are woken in a body, once, when it is made.
  const auto ahead = shared_->ahead.load();
  if (ahead <= shared_->refillAt && ahead + closed > shared_->refillAt) {
    shared_->queued.notify_all();
  }
}

void ListingReaders::ForgetQueued() {
  decltype(queue_) forgotten;
  {
    const auto lock = Lock();
    std::swap(queue_, forgotten);
    Retire();
  }
}

void ListingReaders::Retire() {
  if (running_) {
    running_ = false;
    ++generation_;
    shared_->queued.notify_all();
  }
}

bool ListingReaders::MoreBelow(const HostDirectory& directory) const {
  const auto lock = Lock();
  return directory.nextBelow_ < directory.below_.size();
}

ListingReaders::Listed ListingReaders::Read(HostDirectory& directory, bool readAhead) {
  auto lock = Lock();
  WaitWhileRead(directory, lock);
  if (directory.stage_ == HostDirectory::Stage::kWaiting ||
      (directory.stage_ == HostDirectory::Stage::kOpened && !directory.fd_)) {
    return Listed{nullptr, EBADF};  // not open: nothing would ever read it
  }
  if (directory.stage_ == HostDirectory::Stage::kOpened) {
    ReadHere(directory.shared_from_this(), walkBuffer_, lock);
  }
  if (!directory.listing_) {
    return Listed{nullptr, directory.readError_ != 0 ? directory.readError_ : directory.openError_};
  }
  if (readAhead) {
    QueueBelow(directory);
    if (!directory.below_.empty()) {
      StartThreads();
    }
  }
  return Listed{directory.listing_, 0};
}

int ListingReaders::FdOf(const HostDirectory& directory) const {
  const auto lock = Lock();
  return directory.fd_ ? directory.fd_->Get() : -1;
}

void ListingReaders::SetFd(HostDirectory& directory, int fd) {
  const auto lock = Lock();
  directory.fd_ = fd >= 0 ? std::make_shared<const UniqueFd>(fd) : nullptr;
}

void ListingReaders::OpenHere(HostDirectory& directory, int parentFd,
                              std::unique_lock<std::mutex>& lock) {
  directory.stage_ = HostDirectory::Stage::kOpening;
  const auto opened = OpenMakingRoom(directory, parentFd, lock);
  if (opened.fd >= 0) {
    directory.fd_ = std::make_shared<const UniqueFd>(opened.fd);
    directory.stage_ = HostDirectory::Stage::kOpened;
  } else {
    directory.openError_ = opened.error;
    directory.stage_ = HostDirectory::Stage::kRead;
  }
  changed_.notify_all();
}

ListingReaders::Opened ListingReaders::OpenMakingRoom(const HostDirectory& directory, int parentFd,
                                                      std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  auto opened = OpenOnHost(directory, parentFd);
  lock.lock();
  if (opened.fd < 0 && IsOutOfDescriptors(opened.error)) {
    LetGoDiscarded(lock);
    lock.unlock();
    opened = OpenOnHost(directory, parentFd);
    lock.lock();
  }
  return opened;
}

ListingReaders::Opened ListingReaders::OpenOnHost(const HostDirectory& directory,
                                                  int parentFd) const {
  int fd = -1;
  if (directory.position_->depth == 0) {
    fd = OpenRoot(directory.hostName_, parentFd);
  } else {
    if (options_.beforeOpening) {
      options_.beforeOpening(directory.hostName_);
    }
    fd = openat(parentFd, directory.hostName_.c_str(), kSubdirectoryOpen);
  }
  return Opened{fd, fd < 0 ? errno : 0};
}

ListingReaders::Reading ListingReaders::ReadOnHost(const std::shared_ptr<HostDirectory>& directory,
                                                   int fd, std::span<std::uint64_t> buffer) const {
  Reading reading;
  auto listing = std::make_shared<DirListing>();
  reading.error = listing->Read(fd, directory->route_, mounts_, buffer, options_.emulator);
  if (reading.error == 0) {
    reading.below = WalkedBelow(directory, *listing);
    reading.listing = std::move(listing);
  }
  return reading;
}

void ListingReaders::Publish(HostDirectory& directory, Reading reading) {
  if (reading.listing) {
    directory.listing_ = std::move(reading.listing);
    directory.below_ = std::move(reading.below);
  } else {
    directory.readError_ = reading.error;
  }
  directory.stage_ = HostDirectory::Stage::kRead;
  changed_.notify_all();
}

void ListingReaders::ReadHere(const std::shared_ptr<HostDirectory>& directory,
                              std::span<std::uint64_t> buffer, std::unique_lock<std::mutex>& lock) {
  directory->stage_ = HostDirectory::Stage::kReading;
  const auto fd = directory->fd_;
  lock.unlock();
  auto reading = ReadOnHost(directory, fd->Get(), buffer);
  lock.lock();
  Publish(*directory, std::move(reading));
}

void ListingReaders::ReadAhead(const std::shared_ptr<HostDirectory>& directory,
                               std::shared_ptr<const UniqueFd> parentFd,
                               std::span<std::uint64_t> buffer,
                               std::unique_lock<std::mutex>& lock) {
  directory->stage_ = HostDirectory::Stage::kOpening;
  lock.unlock();
  const auto opened = OpenOnHost(*directory, parentFd->Get());
  UniqueFd fd(opened.fd);
  parentFd.reset();
  Reading reading;
  if (fd) {
    reading = ReadOnHost(directory, fd.Get(), buffer);
  }
  lock.lock();
  if (fd) {
    directory->fd_ = std::make_shared<const UniqueFd>(fd.Release());
    Publish(*directory, std::move(reading));
    QueueBelow(*directory);
    return;
  }
  // Out of descriptors, the walk opens it itself when it gets there, once
  // it has closed what it left.
  if (IsOutOfDescriptors(opened.error)) {
    directory->stage_ = HostDirectory::Stage::kWaiting;
    directory->aheadToken_.reset();
  } else {
    directory->openError_ = opened.error;
    directory->stage_ = HostDirectory::Stage::kRead;
  }
  changed_.notify_all();
}

std::unique_lock<std::mutex> ListingReaders::Lock() const {
  // Held only briefly: a short spin saves most waits a sleep and a wake-up.
  for (int i = 0; i < kSpinsBeforeSleep; ++i) {
    if (lock_.try_lock()) {
      return std::unique_lock<std::mutex>(lock_, std::adopt_lock);
    }
    std::this_thread::yield();
  }
  return std::unique_lock<std::mutex>(lock_);
}

void ListingReaders::WaitWhileRead(HostDirectory& directory, std::unique_lock<std::mutex>& lock) {
  const auto busy = [&directory] {
    return directory.stage_ == HostDirectory::Stage::kOpening ||
           directory.stage_ == HostDirectory::Stage::kReading;
  };
  auto lastPatience = std::chrono::steady_clock::now();
  while (busy()) {
    changed_.wait_for(lock, kPatienceInterval);
    const auto now = std::chrono::steady_clock::now();
    if (patience_ && now - lastPatience >= kPatienceInterval) {
      lastPatience = now;
      lock.unlock();
      patience_();
      lock.lock();
    }
  }
  if (directory.failure_) {
    std::rethrow_exception(directory.failure_);
  }
}

std::vector<std::shared_ptr<HostDirectory>> ListingReaders::WalkedBelow(
    const std::shared_ptr<HostDirectory>& directory, const DirListing& listing) const {
  std::vector<std::shared_ptr<HostDirectory>> below;
  for (const auto& entry : listing.Entries()) {
    if (IsWalked(entry)) {
      below.push_back(Subdirectory(directory, listing.HostName(entry), below.size()));
    }
  }
  return below;
}

void ListingReaders::QueueBelow(HostDirectory& directory) {
  if (directory.queued_ || options_.threads == 0 || options_.mostAhead == 0) {
    return;
  }
  directory.queued_ = true;
  for (const auto& below : directory.below_) {
    queue_.push(Queued{below->position_, below});
  }
  const auto wakes = std::min<std::size_t>(directory.below_.size(), options_.threads);
  for (std::size_t i = 0; i < wakes; ++i) {
    shared_->queued.notify_one();
  }
}

void ListingReaders::StartThreads() {
  if (running_ || options_.threads == 0 || options_.mostAhead == 0) {
    return;
  }
  running_ = true;
  // Readers asked to end may still be on their way out: only the ids of
  // those that have ended go.
  auto& workers = WorkerThreads::OfProcess();
  std::erase_if(threads_, [&workers](WorkerThreads::Id id) { return workers.HasEnded(id); });
  for (unsigned i = 0; i < options_.threads; ++i) {
    threads_.push_back(workers.Start(
        "zv-reader", [this, generation = generation_] { Work(generation); },
        [this] {
          const auto lock = Lock();
          Retire();
        }));
  }
}

std::shared_ptr<HostDirectory> ListingReaders::TakeQueued(
    std::shared_ptr<const UniqueFd>& parentFd) {
  while (!queue_.empty() && shared_->ahead + discardedFds_ < options_.mostAhead) {
    auto directory = queue_.top().directory.lock();
    queue_.pop();
    if (!directory || directory->entered_ || directory->stage_ != HostDirectory::Stage::kWaiting) {
      continue;
    }
    // Below a directory the walk has closed, the walk opens it itself.
    const auto parent = directory->parent_.lock();
    if (parent && parent->fd_) {
      parentFd = parent->fd_;
      directory->aheadToken_ = std::make_shared<AheadToken>(shared_);
      return directory;
    }
  }
  return nullptr;
}

void ListingReaders::Work(std::uint64_t generation) {
  std::vector<std::uint64_t> buffer(kRecordBufferWords);
  const auto ours = [&] { return generation_ == generation; };
  auto lock = Lock();
  while (ours()) {
    if (options_.beforeReaderTurn) {
      lock.unlock();
      options_.beforeReaderTurn();
      lock.lock();
      if (!ours()) {
        break;
      }
    }
    if (!discarded_.empty()) {
      LetGoDiscarded(lock);
      continue;
    }
    std::shared_ptr<const UniqueFd> parentFd;
    const auto directory = TakeQueued(parentFd);
    if (!directory) {
      const bool full = !queue_.empty();
      shared_->queued.wait(lock, [&] {
        return !ours() || !discarded_.empty() ||
               (full ? shared_->ahead + discardedFds_ <= shared_->refillAt : !queue_.empty());
      });
      continue;
    }
    try {
      ReadAhead(directory, std::move(parentFd), buffer, lock);
    } catch (...) {
      // The walk meets it on its own thread, when it gets to the directory.
      if (!lock.owns_lock()) {
        lock.lock();
      }
      directory->failure_ = std::current_exception();
      directory->stage_ = HostDirectory::Stage::kRead;
      changed_.notify_all();
    }
  }
}

}  // namespace platform

/*
 * Opens and reads host directories for a walk, partly ahead of it on background threads. A
 * directory's stage_ moves from waiting through opening and reading to read; the thread that first
 * moves it on does the work, and the walk waits on changed_ if a reader has it. Once a directory
 * is listed, QueueBelow queues those below it; Work takes them through TakeQueued, and ReadAhead
 * reads them and queues the next level, until the limit on directories read ahead is reached.
 * Entering a directory gives its place back. Stages, queue and results change under lock_, while
 * the open and read calls run with it released.
 */
#include "platform/listingreaders.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>

#include "platform/dosentry.h"
#include "platform/hostpath.h"

namespace platform {

namespace {

constexpr std::size_t kRecordBufferWords = 8192;  // 64 KiB of raw directory records
// Serves both as the longest single wait in WaitFor and as the least time between two calls of
// patience_.
constexpr auto kPatienceInterval = std::chrono::milliseconds(10);
// A reader also looks for work this often, in case a wake-up went astray.
constexpr auto kReaderNap = std::chrono::milliseconds(50);
constexpr int kSpinsBeforeSleep = 64;
constexpr int kRootOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// A subdirectory is entered only as itself, never through a symbolic link.
constexpr int kSubdirectoryOpen = kRootOpen | O_NOFOLLOW;

// Whether a walk enters the subdirectory the entry stands for.
bool IsWalked(const DirListing::Entry& entry) {
  return (entry.attribute & kAttrDirectory) != 0 && (entry.attribute & kAttrSystem) == 0;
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
    // Equality makes this fire once on the way down: with mostAhead 64, refillAt is 32 and the
    // wake-up comes when the count falls from 33 to 32.
    if (--shared_->ahead == shared_->refillAt) {
      shared_->queued.notify_all();
    }
  }
  // A copy would take one directory off the count twice.
  AheadToken(const AheadToken&) = delete;
  AheadToken& operator=(const AheadToken&) = delete;

 private:
  // Shared ownership keeps the counter alive for a directory that outlives the ListingReaders.
  std::shared_ptr<Shared> shared_;
};

ListingReaders::ListingReaders(const PseudoMounts& mounts, Options options)
    : mounts_(mounts),
      options_(std::move(options)),
      shared_(std::make_shared<Shared>()),
      walkBuffer_(kRecordBufferWords) {
  shared_->refillAt = options_.mostAhead / 2;
}

ListingReaders::~ListingReaders() {
  {
    // Set under the lock, so a reader cannot miss it between testing its wait condition and
    // falling asleep. The lock must be free again before the joins, since a reader needs it to
    // finish.
    const auto lock = Lock();
    stopping_ = true;
  }
  shared_->queued.notify_all();
  for (auto& thread : threads_) {
    thread.join();
  }
}

std::shared_ptr<HostDirectory> ListingReaders::Root(const std::string& hostPath) const {
  // The whole path serves as the host name, because OpenOnHost opens a root by that name and not
  // relative to a parent.
  return std::make_shared<HostDirectory>(hostPath, mounts_.Leads(hostPath) ? hostPath : "",
                                         WalkPosition::Below(nullptr, 0));
}

std::string ListingReaders::RouteBelow(const std::string& route, std::string_view hostName) const {
  // An empty route stays empty all the way down, so a subtree without mounts costs no further path
  // building or lookups.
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
  // The parent owns its children through below_, and the child refers back weakly, so the two do
  // not keep each other alive.
  directory->parent_ = parent;
  return directory;
}

std::shared_ptr<HostDirectory> ListingReaders::Below(const std::shared_ptr<HostDirectory>& parent,
                                                     std::string_view hostName) {
  const auto lock = Lock();
  return TakeBelow(parent, hostName);
}

// Needs the lock held. A match is moved out of below_ and leaves a null slot; a name not found
// there, such as one entered a second time, gets a fresh object that below_ does not hold.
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
  const int fd = OpenUnderLock(*directory, parentFd, lock);
  // The directory is handed back even when opening failed, with the error number beside it.
  return Entered{std::move(directory), fd, fd < 0 ? errno : 0};
}

int ListingReaders::Open(HostDirectory& directory, int parentFd) {
  auto lock = Lock();
  return OpenUnderLock(directory, parentFd, lock);
}

// Enters and leaves with the lock held, though it may be released in between. The descriptor
// returned still belongs to the directory, so the caller must not close it.
int ListingReaders::OpenUnderLock(HostDirectory& directory, int parentFd,
                                  std::unique_lock<std::mutex>& lock) {
  if (directory.stage_ == HostDirectory::Stage::kWaiting) {
    OpenHere(directory, parentFd, lock);
  } else {
    // A reader goes from kOpening straight to kRead, so for a directory read ahead this lasts
    // until its listing is done too.
    WaitFor(directory, HostDirectory::Stage::kOpened, lock);
  }
  // No descriptor and no error means it was opened earlier and then dropped through SetFd. It is
  // opened again without touching the stage, and a failure here is not remembered, unlike that of
  // the first opening.
  if (!directory.fd_ && directory.openError_ == 0) {
    lock.unlock();
    const int fd = OpenOnHost(directory, parentFd);
    lock.lock();
    if (fd < 0) {
      return -1;
    }
    directory.fd_ = std::make_shared<const UniqueFd>(fd);
  }
  if (!directory.fd_) {
    errno = directory.openError_;
    return -1;
  }
  return directory.fd_->Get();
}

void ListingReaders::Discard(std::vector<std::shared_ptr<HostDirectory>> directories) {
  auto lock = Lock();
  if (threads_.empty()) {
    lock.unlock();
    return;  // let go here
  }
  discarded_.insert(discarded_.end(), std::make_move_iterator(directories.begin()),
                    std::make_move_iterator(directories.end()));
  // Each holds a descriptor: a reader lets them go before they add up.
  if (discarded_.size() > options_.mostAhead / 4) {
    shared_->queued.notify_one();
  }
}

void ListingReaders::ForgetQueued() {
  decltype(queue_) forgotten;
  {
    const auto lock = Lock();
    // Swapped out so that the entries are destroyed after the lock is released. Directories no
    // reader has taken stay in kWaiting, and the walk opens and reads them itself.
    std::swap(queue_, forgotten);
  }
}

bool ListingReaders::MoreBelow(const HostDirectory& directory) const {
  const auto lock = Lock();
  // nextBelow_ is one past the last one taken: after the third of three it is 3, and nothing is
  // left.
  return directory.nextBelow_ < directory.below_.size();
}

std::shared_ptr<const DirListing> ListingReaders::Read(HostDirectory& directory, bool readAhead) {
  auto lock = Lock();
  if (directory.stage_ == HostDirectory::Stage::kWaiting ||
      (directory.stage_ == HostDirectory::Stage::kOpened && !directory.fd_)) {
    errno = EBADF;  // not open: nothing would ever read it
    return nullptr;
  }
  if (directory.stage_ == HostDirectory::Stage::kOpened) {
    ReadHere(directory.shared_from_this(), walkBuffer_, lock);
  } else {
    WaitFor(directory, HostDirectory::Stage::kRead, lock);
  }
  if (!directory.listing_) {
    // A failed opening also ends in kRead without a listing, so the reason may lie in either
    // field.
    errno = directory.readError_ != 0 ? directory.readError_ : directory.openError_;
  } else if (readAhead) {
    QueueBelow(directory);
  }
  return directory.listing_;
}

void ListingReaders::SetFd(HostDirectory& directory, int fd) {
  const auto lock = Lock();
  // Readers opening something below hold their own share of the old descriptor, so replacing it
  // here does not pull it away from them.
  directory.fd_ = fd >= 0 ? std::make_shared<const UniqueFd>(fd) : nullptr;
}

void ListingReaders::OpenHere(HostDirectory& directory, int parentFd,
                              std::unique_lock<std::mutex>& lock) {
  // Set before the lock is released: TakeQueued accepts only kWaiting, so no reader starts on the
  // same directory.
  directory.stage_ = HostDirectory::Stage::kOpening;
  lock.unlock();
  const int fd = OpenOnHost(directory, parentFd);
  // Saved at once, because taking the lock again may change errno.
  const int error = errno;
  lock.lock();
  if (fd >= 0) {
    directory.fd_ = std::make_shared<const UniqueFd>(fd);
    directory.stage_ = HostDirectory::Stage::kOpened;
  } else {
    directory.openError_ = error;
    // The last stage, so that waits for kOpened and for kRead both end.
    directory.stage_ = HostDirectory::Stage::kRead;
  }
  changed_.notify_all();
}

int ListingReaders::OpenOnHost(const HostDirectory& directory, int parentFd) const {
  if (directory.position_->depth == 0) {  // a drive's root
    return open(directory.hostName_.c_str(), kRootOpen);
  }
  if (options_.beforeOpening) {
    // Runs without the lock and on reader threads as well as the walk's, so the callback must bear
    // being called from several threads at once.
    options_.beforeOpening(directory.hostName_);
  }
  return openat(parentFd, directory.hostName_.c_str(), kSubdirectoryOpen);
}

ListingReaders::Reading ListingReaders::ReadOnHost(const std::shared_ptr<HostDirectory>& directory,
                                                   int fd, std::span<std::uint64_t> buffer) const {
  Reading reading;
  auto listing = std::make_shared<DirListing>();
  reading.error = listing->Read(fd, directory->route_, mounts_, buffer);
  if (reading.error == 0) {
    // Must come before the listing is moved away on the next line. Both results stay private to
    // this thread until Publish stores them under the lock.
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
  // Its own share keeps the descriptor open during the read, even if SetFd replaces it meanwhile.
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
  UniqueFd fd(OpenOnHost(*directory, parentFd->Get()));
  const int openError = errno;
  // Let go as soon as the opening is done, so that the parent's descriptor is not held through the
  // whole read.
  parentFd.reset();
  Reading reading;
  if (fd) {
    reading = ReadOnHost(directory, fd.Get(), buffer);
  }
  lock.lock();
  if (fd) {
    directory->fd_ = std::make_shared<const UniqueFd>(fd.Release());
    Publish(*directory, std::move(reading));
    // After a failed read below_ is empty, and this queues nothing.
    QueueBelow(*directory);
  } else {
    directory->openError_ = openError;
    directory->stage_ = HostDirectory::Stage::kRead;
    changed_.notify_all();
  }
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

void ListingReaders::WaitFor(HostDirectory& directory, HostDirectory::Stage stage,
                             std::unique_lock<std::mutex>& lock) {
  auto lastPatience = std::chrono::steady_clock::now();
  while (directory.stage_ < stage) {
    changed_.wait_for(lock, kPatienceInterval);
    const auto now = std::chrono::steady_clock::now();
    // changed_ is signalled for every directory, so the elapsed time is checked to keep frequent
    // wake-ups from calling patience_ too often. The callback runs unlocked, and the stage is
    // tested again afterwards.
    if (patience_ && now - lastPatience >= kPatienceInterval) {
      lastPatience = now;
      lock.unlock();
      patience_();
      lock.lock();
    }
  }
}

std::vector<std::shared_ptr<HostDirectory>> ListingReaders::WalkedBelow(
    const std::shared_ptr<HostDirectory>& directory, const DirListing& listing) const {
  std::vector<std::shared_ptr<HostDirectory>> below;
  for (const auto& entry : listing.Entries()) {
    if (IsWalked(entry)) {
      // The size before the push is the index, so skipped entries leave no gaps: a file and two
      // directories give 0 and 1.
      below.push_back(Subdirectory(directory, listing.HostName(entry), below.size()));
    }
  }
  return below;
}

void ListingReaders::QueueBelow(HostDirectory& directory) {
  // queued_ keeps a directory from being queued twice, once by the reader that listed it and again
  // by the walk's Read.
  if (directory.queued_ || options_.threads == 0 || options_.mostAhead == 0) {
    return;
  }
  directory.queued_ = true;
  for (const auto& below : directory.below_) {
    queue_.push(Queued{below->position_, below});
  }
  if (directory.below_.empty()) {
    return;
  }
  StartThreads();
  for (std::size_t i = 0; i < directory.below_.size() && i < threads_.size(); ++i) {
    shared_->queued.notify_one();
  }
}

void ListingReaders::StartThreads() {
  if (!threads_.empty()) {
    return;
  }
  // Signals stay with the walk's thread, which takes them in its own time.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // A new thread inherits its creator's signal mask, so everything is blocked while the threads
  // start and the old mask is put back afterwards.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  for (unsigned i = 0; i < options_.threads; ++i) {
    threads_.emplace_back([this] { Work(); });
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

std::shared_ptr<HostDirectory> ListingReaders::TakeQueued(
    std::shared_ptr<const UniqueFd>& parentFd) {
  // Stopping at the limit leaves entries in the queue, and by that Work tells a full house from a
  // lack of work.
  while (!queue_.empty() && shared_->ahead < options_.mostAhead) {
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

void ListingReaders::Work() {
  // One buffer for each reader, since they read at the same time without the lock.
  std::vector<std::uint64_t> buffer(kRecordBufferWords);
  auto lock = Lock();
  while (!stopping_) {
    if (!discarded_.empty()) {
      auto gone = std::move(discarded_);
      discarded_.clear();
      lock.unlock();
      // Destroyed without the lock, so that the walk is not held up meanwhile.
      gone.clear();
      lock.lock();
      continue;
    }
    std::shared_ptr<const UniqueFd> parentFd;
    const auto directory = TakeQueued(parentFd);
    if (!directory) {
      const bool full = !queue_.empty();
      shared_->queued.wait_for(lock, kReaderNap, [&] {
        // After reaching the limit a reader sleeps until half the places are free, not just one.
        // When the nap runs out it tries again in any case.
        return stopping_ || !discarded_.empty() ||
               (full ? shared_->ahead <= shared_->refillAt : !queue_.empty());
      });
      continue;
    }
    ReadAhead(directory, std::move(parentFd), buffer, lock);
  }
}

}  // namespace platform

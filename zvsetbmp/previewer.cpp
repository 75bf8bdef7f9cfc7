/*
 * Makes preview panels on one thread that lives as long as the object. Panel answers from kept_ or
 * leaves a request and returns nothing; Work picks the request up, makes the panel unlocked,
 * stores it and writes to the eventfd, so that the caller can ask again. A newer request replaces
 * one not yet begun and, by moving generation_ on, makes the one in progress stale.
 */
#include "zvsetbmp/previewer.h"

#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/doserror.h"
#include "zvsetbmp/previewpanel.h"

namespace zvsetbmp {

BitmapPreviewer::BitmapPreviewer(HostFileOf hostFileOf)
    : hostFileOf_(std::move(hostFileOf)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!wake_) {
    throw std::runtime_error(std::string("cannot make the preview's event: ") +
                             std::strerror(errno));
  }
  // The thread takes no signals but those of its own faults: the terminal
  // reads the others on the main thread.
  sigset_t blocked;
  sigset_t kept;
  sigfillset(&blocked);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    sigdelset(&blocked, fault);
  }
  // A new thread inherits the mask of the one that starts it, so the mask is set before the start
  // and put back after; setting it inside Work would leave a gap in which signals could arrive
  // there.
  pthread_sigmask(SIG_SETMASK, &blocked, &kept);
  worker_ = std::thread([this] { Work(); });
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
}

BitmapPreviewer::~BitmapPreviewer() {
  {
    // Set under the mutex, so the change cannot fall between Work's test of stopping_ and its
    // going to sleep, where the notification would be lost.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Makes stillWanted false, so a file being read is given up and join need not wait for the
    // whole decode.
    ++generation_;
  }
  asked_.notify_one();
  worker_.join();
}

std::optional<platform::BesidePanel> BitmapPreviewer::Panel(const std::string& dosPath,
                                                            int columns) {
  const auto asked = [&](const Request& request) {
    return request.columns == columns && request.dosPath == dosPath;
  };
  {
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const Kept& kept) { return asked(kept.request); });
    if (found != kept_.end()) {
      kept_.splice(kept_.begin(), kept_, found);
      return found->panel;
    }
    // While a request is pending, the one being made is already stale, so only next_ is compared.
    if (nextAsked_ ? asked(next_) : working_ && asked(current_)) {
      return std::nullopt;
    }
    next_.dosPath.assign(dosPath);  // in place: no allocation on the key path
    next_.columns = columns;
    nextAsked_ = true;
    ++generation_;
  }
  asked_.notify_one();
  return std::nullopt;
}

void BitmapPreviewer::TakeWake() {
  std::uint64_t count = 0;
  // The first read resets the eventfd's count; the second finds it zero and fails without
  // blocking, which ends the loop.
  while (read(wake_.Get(), &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
}

platform::BesidePanel BitmapPreviewer::Make(const Request& request, std::uint64_t generation) {
  const auto stillWanted = [this, generation] { return generation_ == generation; };
  std::filesystem::path file;
  try {
    file = hostFileOf_(request.dosPath);
  } catch (const platform::DosError& error) {
    BitmapPreview missing;
    missing.failure = error.Text();
    // A DOS error becomes a panel that shows its text, and is kept like any other.
    return LayOutPreview(missing, request.columns);
  }
  return PreviewPanel(file, request.columns, stillWanted).value_or(platform::BesidePanel{});
}

void BitmapPreviewer::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    asked_.wait(lock, [this] { return stopping_ || nextAsked_; });
    if (stopping_) {
      return;
    }
    current_ = next_;
    nextAsked_ = false;
    working_ = true;
    const std::uint64_t generation = generation_;
    lock.unlock();
    // current_ can be read unlocked here because only this thread writes it; Panel just compares
    // it.
    platform::BesidePanel panel = Make(current_, generation);
    lock.lock();
    // A panel overtaken by a newer request is neither kept nor signalled; the loop goes straight
    // on to the newer one.
    if (generation_ == generation) {
      kept_.push_front(Kept{current_, std::move(panel)});
      if (kept_.size() > kKeptPanels) {
        kept_.pop_back();
      }
      ++made_;
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t ignored = write(wake_.Get(), &one, sizeof one);
    }
    working_ = false;
  }
}

}  // namespace zvsetbmp

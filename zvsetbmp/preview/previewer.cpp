/*
 * Serves preview panels from a short list of finished ones and has a worker thread make the
 * others. Panel records the wanted file and width and returns nothing; Work makes the panel with
 * the mutex released, puts it in kept_ and writes to the eventfd, after which the caller drains
 * that with TakeWake and asks Panel again. generation_ tells a worker that its request is stale,
 * turn_ that its thread is.
 */
#include "zvsetbmp/preview/previewer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/dos/doserror.h"
#include "zvsetbmp/preview/previewpanel.h"

namespace zvsetbmp {

BitmapPreviewer::BitmapPreviewer(OpenHostFile openHostFile)
    : openHostFile_(std::move(openHostFile)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!wake_) {
    throw std::runtime_error(std::string("cannot make the preview's event: ") +
                             std::strerror(errno));
  }
}

// Its thread only waits on a condition once asked to end, unless it is
// stuck in the host, which the program's end does not wait for.
BitmapPreviewer::~BitmapPreviewer() {
  // Rest comes first because it moves turn_ on, which lets a worker waiting on asked_ return.
  Rest();
  for (const auto id : workers_) {
    platform::WorkerThreads::OfProcess().Await(id);
  }
}

std::optional<platform::BesidePanel> BitmapPreviewer::Panel(const platform::BesideFile& file,
                                                            int columns) {
  const auto asked = [&](const Request& request) {
    return request.columns == columns && request.file == file;
  };
  {
    const std::lock_guard lock(mutex_);
    ThrowFailure();
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const Kept& kept) { return asked(kept.request); });
    if (found != kept_.end()) {
      // Moving a hit to the front keeps the list in order of last use, so Work's pop_back drops
      // the panel unused for longest.
      kept_.splice(kept_.begin(), kept_, found);
      return found->panel;
    }
    // A pending request decides alone: queuing it has already made current_ stale, so asking for
    // current_ again must queue it anew.
    if (nextAsked_ ? asked(next_) : working_ && asked(current_)) {
      return std::nullopt;
    }
    next_.file = file;  // in place: no allocation on the key path
    next_.columns = columns;
    nextAsked_ = true;
    ++generation_;
    StartWorker();
  }
  asked_.notify_all();
  return std::nullopt;
}

void BitmapPreviewer::TakeWake() {
  std::uint64_t count = 0;
  // A read takes the eventfd's whole count and resets it, so the next one fails at once on the
  // non-blocking descriptor and ends the loop.
  while (read(wake_.Get(), &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
  const std::lock_guard lock(mutex_);
  ThrowFailure();
}

void BitmapPreviewer::Rest() {
  {
    const std::lock_guard lock(mutex_);
    RestWorker();
  }
  asked_.notify_all();
}

void BitmapPreviewer::StartWorker() {
  if (running_) {
    return;
  }
  running_ = true;
  workers_.push_back(platform::WorkerThreads::OfProcess().Start(
      "zv-preview", [this, turn = turn_] { Work(turn); }, [this] { Rest(); }));
}

void BitmapPreviewer::RestWorker() {
  if (running_) {
    running_ = false;
    ++turn_;
    ++generation_;  // what is being made is no longer wanted
    nextAsked_ = false;
  }
}

void BitmapPreviewer::ThrowFailure() {
  if (failure_) {
    // The exchange clears failure_ before the throw, so each failure is raised once.
    std::rethrow_exception(std::exchange(failure_, nullptr));
  }
}

platform::BesidePanel BitmapPreviewer::Make(const Request& request, std::uint64_t generation) {
  const auto stillWanted = [this, generation] { return generation_ == generation; };
  platform::UniqueFd file;
  try {
    file = openHostFile_(request.file);
  } catch (const platform::DosError& error) {
    BitmapPreview missing;
    missing.failure = error.Text();
    return LayOutPreview(missing, request.columns);
  }
  return PreviewPanel(file.Get(), request.columns, stillWanted).value_or(platform::BesidePanel{});
}

void BitmapPreviewer::Work(std::uint64_t turn) {
  const auto ours = [this, turn] { return turn_ == turn; };
  std::unique_lock lock(mutex_);
  while (true) {
    asked_.wait(lock, [&] { return !ours() || nextAsked_; });
    if (!ours()) {
      return;
    }
    // A copy, because Panel may overwrite next_ while the panel is made unlocked.
    const Request request = next_;
    current_ = request;
    nextAsked_ = false;
    working_ = true;
    const std::uint64_t generation = generation_;
    lock.unlock();
    std::optional<platform::BesidePanel> panel;
    std::exception_ptr failure;
    try {
      panel = Make(request, generation);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // A failure is reported even for a stale request, a panel only when its request is still the
    // newest.
    if (failure || generation_ == generation) {
      if (failure) {
        failure_ = failure;
      } else {
        kept_.push_front(Kept{request, std::move(*panel)});
        if (kept_.size() > kKeptPanels) {
          kept_.pop_back();
        }
        ++made_;
      }
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t ignored = write(wake_.Get(), &one, sizeof one);
    }
    if (ours()) {
      working_ = false;
    }
  }
}

}  // namespace zvsetbmp

#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <queue>
#include <span>
#include <vector>

#include "platform/host/hostdirectory.h"
#include "platform/host/walkorder.h"

namespace platform {

// The directories to read ahead of a walk, the one the walk reaches first
// on top, and where readers wait for work. Held only to push and take.
class ReadAheadQueue {
 public:
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(lock_); }

  // With the lock held.
  void Push(std::span<const std::shared_ptr<HostDirectory>> directories) {
    for (const auto& directory : directories) {
      if (directory) {
        heap_.push(Queued{directory->Position(), directory});
      }
    }
  }
  bool Empty() const { return heap_.empty(); }
  // The directory on top, or none when it is gone.
  std::shared_ptr<HostDirectory> Pop() {
    auto directory = heap_.top().directory.lock();
    heap_.pop();
    return directory;
  }
  void Clear() { decltype(heap_)().swap(heap_); }

  // Readers wait here; all but WakeAll with the lock held.
  template <typename Predicate>
  void Wait(std::unique_lock<std::mutex>& lock, Predicate ready) {
    ++idle_;
    changed_.wait(lock, ready);
    --idle_;
  }
  std::size_t Idle() const { return idle_; }
  void WakeOne() { changed_.notify_one(); }
  void WakeAll() {
    const std::lock_guard lock(lock_);
    changed_.notify_all();
  }
  void WakeAllLocked() { changed_.notify_all(); }

 private:
  struct Queued {
    std::shared_ptr<const WalkPosition> position;
    std::weak_ptr<HostDirectory> directory;
  };
  struct WalkedLater {
    bool operator()(const Queued& a, const Queued& b) const {
      return WalksBefore(b.position.get(), a.position.get());
    }
  };

  std::mutex lock_;
  std::condition_variable changed_;
  std::size_t idle_ = 0;
  std::priority_queue<Queued, std::vector<Queued>, WalkedLater> heap_;
};

}  // namespace platform

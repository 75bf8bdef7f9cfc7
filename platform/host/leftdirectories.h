#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/host/aheadbudget.h"
#include "platform/host/hostdirectory.h"

namespace platform {

// The directories the walk is done with, to be closed and let go by a
// reader, so that the walk need not wait for that. The walk gathers them a
// few dozen at a time, and hands over each batch as a whole, so that the
// readers meet its lock seldom; one reader at a time takes what was handed
// over, and the others pass it by. Their descriptors count against the
// budget from the start.
class LeftDirectories {
 public:
  explicit LeftDirectories(AheadBudget& budget) : budget_(budget) {}
  ~LeftDirectories() { LetGo(); }
  LeftDirectories(const LeftDirectories&) = delete;
  LeftDirectories& operator=(const LeftDirectories&) = delete;

  // For the walk: how many descriptors they hold.
  std::size_t Add(std::vector<std::shared_ptr<HostDirectory>> directories) {
    std::size_t fds = 0;
    for (auto& directory : directories) {
      fds += directory->Fd() >= 0 ? 1 : 0;
      gathered_.push_back(std::move(directory));
    }
    gatheredFds_ += fds;
    budget_.TakeLeft(fds);
    if (gathered_.size() >= kBatch) {
      const std::lock_guard lock(lock_);
      left_.insert(left_.end(), std::make_move_iterator(gathered_.begin()),
                   std::make_move_iterator(gathered_.end()));
      fds_ += std::exchange(gatheredFds_, 0);
      any_ = true;
      gathered_.clear();
    }
    return fds;
  }

  // Whether a batch waits for a reader.
  bool Any() const { return any_; }

  // For a reader: closes and lets go of the batches handed over, unless
  // another reader is at it (then false).
  bool TryLetGo() {
    std::unique_lock lock(lock_, std::try_to_lock);
    if (!lock.owns_lock()) {
      return false;
    }
    TakeAndLetGo(lock);
    return true;
  }

  // For the walk: closes and lets go of every directory it has left.
  void LetGo() {
    std::vector<std::shared_ptr<HostDirectory>> gathered;
    gathered.swap(gathered_);
    const auto fds = std::exchange(gatheredFds_, 0);
    gathered.clear();
    budget_.GiveLeft(fds);
    std::unique_lock lock(lock_);
    TakeAndLetGo(lock);
  }

  // LetGo, then waits until what readers are letting go is closed too, so
  // that the descriptors are free on return; calls patience about every
  // 10 ms meanwhile.
  void LetGoAll(const std::function<void()>& patience) {
    LetGo();
    std::unique_lock lock(lock_);
    while (closing_ != 0) {
      if (!closed_.wait_for(lock, std::chrono::milliseconds(10),
                            [this] { return closing_ == 0; }) &&
          patience) {
        lock.unlock();
        patience();
        lock.lock();
      }
    }
  }

 private:
  static constexpr std::size_t kBatch = 32;

  // With the lock held, takes what was handed over, then lets it go
  // without the lock.
  void TakeAndLetGo(std::unique_lock<std::mutex>& lock) {
    std::vector<std::shared_ptr<HostDirectory>> gone;
    gone.swap(left_);
    const auto fds = std::exchange(fds_, 0);
    any_ = false;
    ++closing_;
    lock.unlock();
    gone.clear();
    budget_.GiveLeft(fds);
    lock.lock();
    if (--closing_ == 0) {
      closed_.notify_all();
    }
  }

  AheadBudget& budget_;
  // The walk's own, not yet handed over.
  std::vector<std::shared_ptr<HostDirectory>> gathered_;
  std::size_t gatheredFds_ = 0;
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<HostDirectory>> left_;
  std::size_t fds_ = 0;
  std::atomic<bool> any_{false};
  std::size_t closing_ = 0;  // lettings go under way
  std::condition_variable closed_;
};

}  // namespace platform

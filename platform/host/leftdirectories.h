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

// The directories the walk is done with, to be closed and let go by whoever
// comes to it first, so that the walk need not wait for that. Their
// descriptors count against the budget until then.
class LeftDirectories {
 public:
  explicit LeftDirectories(AheadBudget& budget) : budget_(budget) {}
  ~LeftDirectories() { LetGo(); }
  LeftDirectories(const LeftDirectories&) = delete;
  LeftDirectories& operator=(const LeftDirectories&) = delete;

  // How many descriptors they hold.
  std::size_t Add(std::vector<std::shared_ptr<HostDirectory>> directories) {
    std::size_t fds = 0;
    for (const auto& directory : directories) {
      fds += directory->Fd() >= 0 ? 1 : 0;
    }
    const std::lock_guard lock(lock_);
    left_.insert(left_.end(), std::make_move_iterator(directories.begin()),
                 std::make_move_iterator(directories.end()));
    fds_ += fds;
    any_ = true;
    budget_.TakeLeft(fds);
    return fds;
  }

  bool Any() const { return any_; }

  // Closes and lets go of every directory left so far.
  void LetGo() {
    std::vector<std::shared_ptr<HostDirectory>> gone;
    std::size_t fds = 0;
    {
      const std::lock_guard lock(lock_);
      gone.swap(left_);
      fds = std::exchange(fds_, 0);
      any_ = false;
      ++closing_;
    }
    gone.clear();
    budget_.GiveLeft(fds);
    const std::lock_guard lock(lock_);
    if (--closing_ == 0) {
      closed_.notify_all();
    }
  }

  // LetGo, then waits until what others are letting go is closed too, so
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
  AheadBudget& budget_;
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<HostDirectory>> left_;
  std::size_t fds_ = 0;
  std::atomic<bool> any_{false};
  std::size_t closing_ = 0;  // lettings go under way
  std::condition_variable closed_;
};

}  // namespace platform

#pragma once

#include <atomic>
#include <cstddef>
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

  void Add(std::vector<std::shared_ptr<HostDirectory>> directories) {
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
    }
    gone.clear();
    budget_.GiveLeft(fds);
  }

 private:
  AheadBudget& budget_;
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<HostDirectory>> left_;
  std::size_t fds_ = 0;
  std::atomic<bool> any_{false};
};

}  // namespace platform

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/host/hostdirectory.h"

namespace platform {

// Where the walk waits for a reader making a directory it has read the
// walk's: the reader that is done with it wakes the walk only when the walk
// waits for that one.
class ReadWait {
 public:
  static constexpr auto kPatienceInterval = std::chrono::milliseconds(10);

  // Waits while busy() holds, calling patience about every 10 ms, looking
  // again at until at the latest.
  template <typename Busy>
  void Await(const HostDirectory& directory, Busy busy, const std::function<void()>& patience,
             std::chrono::steady_clock::time_point until) {
    if (!busy()) {
      return;
    }
    awaited_ = &directory;
    auto lastPatience = std::chrono::steady_clock::now();
    std::unique_lock lock(lock_);
    while (busy()) {
      const auto next = lastPatience + kPatienceInterval;
      changed_.wait_until(lock, until > lastPatience && until < next ? until : next);
      const auto now = std::chrono::steady_clock::now();
      if (patience && now - lastPatience >= kPatienceInterval) {
        lastPatience = now;
        lock.unlock();
        patience();
        lock.lock();
      }
    }
    awaited_ = nullptr;
  }

  // A reader is done with the directory (its stage is set).
  void Done(const HostDirectory& directory) {
    if (awaited_ == &directory) {
      const std::lock_guard lock(lock_);
      changed_.notify_all();
    }
  }

 private:
  std::atomic<const HostDirectory*> awaited_{nullptr};
  std::mutex lock_;
  std::condition_variable changed_;
};

}  // namespace platform

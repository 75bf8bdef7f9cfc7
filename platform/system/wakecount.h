#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace platform {

// A count of wake-ups that threads wait on in the kernel: a waiter reads it,
// looks for work, and waits only while the count still reads the same, so
// that a wake in between is never missed. It never spins, and a wake costs
// nothing while nobody waits.
class WakeCount {
 public:
  std::uint32_t Seen() const { return count_; }
  std::size_t Waiting() const { return waiting_; }

  // Waits until the count moves on from seen.
  void Wait(std::uint32_t seen) {
    ++waiting_;
    while (count_ == seen) {
      syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&count_), FUTEX_WAIT_PRIVATE, seen,
              nullptr, nullptr, 0);
    }
    --waiting_;
  }
  // Moves the count on and wakes up to threads of those waiting.
  void Wake(std::size_t threads) {
    ++count_;
    if (threads > 0 && waiting_ > 0) {
      syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&count_), FUTEX_WAKE_PRIVATE,
              static_cast<int>(std::min<std::size_t>(threads, INT_MAX)), nullptr, nullptr, 0);
    }
  }
  void WakeAll() { Wake(INT_MAX); }

 private:
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
                sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
  std::atomic<std::uint32_t> count_{0};
  std::atomic<std::size_t> waiting_{0};
};

}  // namespace platform

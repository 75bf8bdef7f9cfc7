#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace platform {

// How many descriptors the readers may hold ahead of a walk: those of the
// directories read ahead and not yet entered, and those of the directories
// the walk has left and not yet closed. Readers that find no room wait
// until half of it is free again, then go on in a body: wake is called once
// when that much is made.
class AheadBudget {
 public:
  AheadBudget(std::size_t most, std::function<void()> wake)
      : most_(most), refillAt_(most / 2), wake_(std::move(wake)) {}
  AheadBudget(const AheadBudget&) = delete;
  AheadBudget& operator=(const AheadBudget&) = delete;

  std::size_t Most() const { return most_; }
  bool Refilled() const { return held_ <= refillAt_; }
  std::size_t Left() const { return left_; }

  // Takes room for one directory ahead, unless there is none.
  bool TryTakeAhead() {
    auto held = held_.load();
    while (held < most_) {
      if (held_.compare_exchange_weak(held, held + 1)) {
        return true;
      }
    }
    return false;
  }
  void GiveAhead() { Give(1); }
  void TakeLeft(std::size_t count) {
    left_ += count;
    held_ += count;
  }
  void GiveLeft(std::size_t count) {
    left_ -= count;
    Give(count);
  }

 private:
  void Give(std::size_t given) {
    const auto before = held_.fetch_sub(given);
    if (before > refillAt_ && before - given <= refillAt_) {
      wake_();
    }
  }

  const std::size_t most_;
  const std::size_t refillAt_;
  const std::function<void()> wake_;
  std::atomic<std::size_t> held_{0};  // both
  std::atomic<std::size_t> left_{0};
};

}  // namespace platform

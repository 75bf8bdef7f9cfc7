#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>

namespace platform {

// How long a reader takes to read a directory once it has claimed it, as
// the readers find: a quarter of their reads take less than the pace kept.
// The walk waits for a reader several times that long before it takes the
// directory back, so that a reader held up (waiting for a processor) is
// passed by, while one on a slow file system, where every read takes long,
// is not. Readers tell it their times without a lock; a time lost to a race
// is of no matter.
class ReadPace {
 public:
  using Duration = std::chrono::steady_clock::duration;

  static constexpr Duration kFewest = std::chrono::microseconds(200);
  static constexpr Duration kMost = std::chrono::milliseconds(50);

  void Took(Duration taken) {
    const auto kept = pace_.load(std::memory_order_relaxed);
    // Up by a 48th on a longer time, down by a 16th on a shorter one: the
    // pace settles where three times in four are longer.
    const bool longer = taken.count() > kept;
    const auto step = std::max<Duration::rep>(kept / (longer ? 48 : 16), 1);
    pace_.store(longer ? kept + step : std::max<Duration::rep>(kept - step, 1),
                std::memory_order_relaxed);
  }

  // How long the walk waits for a reader.
  Duration Patience() const {
    return std::clamp(Duration(pace_.load(std::memory_order_relaxed) * kTimesPace), kFewest, kMost);
  }

 private:
  static constexpr Duration::rep kTimesPace = 8;

  std::atomic<Duration::rep> pace_{
      std::chrono::duration_cast<Duration>(std::chrono::microseconds(25)).count()};
};

}  // namespace platform

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/screen/console.h"
#include "tests/fakes.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

constexpr int kCycles = 100;

// One cycle scrolls down and up again and toggles two ticks; it starts and
// ends on entry 0 and never goes below entry 70, so a list of 100 entries
// never reaches its bottom.
inline std::vector<std::string> KeyCycle() {
  using namespace testing_support;
  std::vector<std::string> cycle;
  const auto repeat = [&cycle](const std::string& key, int times) {
    cycle.insert(cycle.end(), static_cast<std::size_t>(times), key);
  };
  repeat(kDown, 30);
  repeat(kRight, 8);
  repeat(kSpaceKey, 1);
  repeat(kUp, 20);
  repeat(kLeft, 10);
  repeat(kSpaceKey, 1);
  return cycle;
}

// Plays a script of one warm-up cycle, the measured cycles and Enter, and
// times the measured keys from the read of the first to the read of the key
// after the last, which leaves out the picker's entry and exit. onKey, when
// set, runs before each key is read, as a display's drawing would.
class TimedKeys : public platform::KeySource {
 public:
  TimedKeys() {
    const auto cycle = KeyCycle();
    warmUp_ = cycle.size();
    for (int i = 0; i <= kCycles; ++i) {
      script_.insert(script_.end(), cycle.begin(), cycle.end());
    }
    script_.push_back(testing_support::kEnterKey);
  }

  void Rewind() { next_ = 0; }
  std::size_t Measured() const { return script_.size() - 1 - warmUp_; }
  double MeasuredSeconds() const { return std::chrono::duration<double>(stop_ - start_).count(); }

  std::string ReadKey() override {
    if (next_ == warmUp_) {
      start_ = Clock::now();
    } else if (next_ == script_.size() - 1) {
      stop_ = Clock::now();
    }
    if (onKey) {
      onKey();
    }
    return next_ < script_.size() ? script_[next_++] : std::string();
  }
  void AwaitKey() override {
    if (next_ == script_.size()) {
      throw testing_support::ScriptedKeys::Exhausted();
    }
  }

  std::function<void()> onKey;

 private:
  std::vector<std::string> script_;
  std::size_t warmUp_ = 0;
  std::size_t next_ = 0;
  Clock::time_point start_;
  Clock::time_point stop_;
};

// Runs the picker on the keys once a round; gives the fastest time per key
// and counts the mean as ns_per_key.
template <typename RunPicker>
double FastestPerKey(benchmark::State& bench, TimedKeys& keys, RunPicker runPicker) {
  double best = std::numeric_limits<double>::max();
  double total = 0;
  for (auto _ : bench) {
    keys.Rewind();
    runPicker();
    bench.SetIterationTime(keys.MeasuredSeconds());
    const double perKey = keys.MeasuredSeconds() / static_cast<double>(keys.Measured());
    best = std::min(best, perKey);
    total += perKey;
  }
  bench.counters["ns_per_key"] = total * 1e9 / static_cast<double>(bench.iterations());
  return best;
}

}  // namespace bench_support

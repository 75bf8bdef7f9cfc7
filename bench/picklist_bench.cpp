// The cost of one key in the check list, on a long list against a short one.
// Both lists begin with the same entries and the keys stay among the first
// 75, so both pickers do the same drawing: any difference is a cost that
// grows with the list. Prints the ratio of the per-key times at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dosfiles.h"
#include "tests/fakes.h"
#include "zvsetbmp/picklist.h"
#include "zvsetbmp/state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kShortList = 100;
constexpr std::int32_t kLongList = 200'000;
constexpr int kCycles = 100;

// One cycle scrolls down and up again and toggles two ticks; it starts and
// ends on entry 0 and never goes below entry 70, so a list of 100 entries
// never reaches its bottom.
std::vector<std::string> KeyCycle() {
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
// after the last, which leaves out the picker's entry and exit.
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
    return next_ < script_.size() ? script_[next_++] : std::string();
  }
  void AwaitKey() override {
    if (next_ == script_.size()) {
      throw testing_support::ScriptedKeys::Exhausted();
    }
  }

 private:
  std::vector<std::string> script_;
  std::size_t warmUp_ = 0;
  std::size_t next_ = 0;
  Clock::time_point start_;
  Clock::time_point stop_;
};

// Image paths as the scan finds them, a hundred to a directory.
zvsetbmp::StringList ImagePaths(std::int32_t count) {
  zvsetbmp::StringList list;
  zvsetbmp::CreateList(list, 0, count - 1);
  for (std::int32_t i = 0; i < count; ++i) {
    list[i] =
        "C:\\PHOTOS\\ALBUM" + std::to_string(i / 100) + "\\HOLIDAY" + std::to_string(i) + ".BMP";
  }
  return list;
}

// The fastest time per key seen for each list length.
using FastestPerKey = std::map<std::int32_t, double>;

void PressKeys(benchmark::State& bench, std::int32_t length, FastestPerKey& fastest) {
  const zvsetbmp::StringList list = ImagePaths(length);
  TimedKeys keys;
  testing_support::RecordedTones tones;
  platform::Console console(keys, tones);
  const auto unused = std::filesystem::temp_directory_path();
  platform::DosFiles dos({{'C', unused}}, unused);  // the picker reads no drive
  zvsetbmp::ProgramState state(console, dos);
  double& best = fastest.try_emplace(length, std::numeric_limits<double>::max()).first->second;
  double total = 0;
  for (auto _ : bench) {
    keys.Rewind();
    zvsetbmp::PickList(state, list, state.ChosenFlags);
    bench.SetIterationTime(keys.MeasuredSeconds());
    const double perKey = keys.MeasuredSeconds() / static_cast<double>(keys.Measured());
    best = std::min(best, perKey);
    total += perKey;
  }
  bench.counters["ns_per_key"] = total * 1e9 / static_cast<double>(bench.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  FastestPerKey fastest;
  for (const std::int32_t length : {kShortList, kLongList}) {
    const std::string name = "picklist_key/" + std::to_string(length);
    benchmark::RegisterBenchmark(
        name.c_str(),
        [length, &fastest](benchmark::State& bench) { PressKeys(bench, length, fastest); })
        ->UseManualTime()
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (fastest.size() == 2) {
    std::cout << "picklist per-key " << kLongList << "/" << kShortList << " " << std::fixed
              << std::setprecision(2) << fastest[kLongList] / fastest[kShortList] << "\n";
  }
  return 0;
}

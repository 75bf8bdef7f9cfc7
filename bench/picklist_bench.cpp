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

#include "bench/timedkeys.h"
#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"
#include "tests/fakes.h"
#include "zvsetbmp/program/picklist.h"
#include "zvsetbmp/program/state.h"

namespace {

using bench_support::TimedKeys;

constexpr std::int32_t kShortList = 100;
constexpr std::int32_t kLongList = 200'000;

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
using BestPerKey = std::map<std::int32_t, double>;

void PressKeys(benchmark::State& bench, std::int32_t length, BestPerKey& fastest) {
  const zvsetbmp::StringList list = ImagePaths(length);
  TimedKeys keys;
  testing_support::RecordedTones tones;
  platform::Console console(keys, tones);
  const auto unused = std::filesystem::temp_directory_path();
  platform::DosFiles dos({{'C', unused}}, unused);  // the picker reads no drive
  zvsetbmp::ProgramState state(console, dos);
  const double best = bench_support::FastestPerKey(
      bench, keys, [&] { zvsetbmp::PickList(state, list, state.ChosenFlags); });
  const auto [kept, added] = fastest.try_emplace(length, best);
  kept->second = std::min(kept->second, best);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BestPerKey fastest;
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

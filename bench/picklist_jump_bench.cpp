// The time a jump takes in a check list of 100,000 images, from the read of
// its first key to the read of the key after it, with the arrow drawn on its
// entry and the screen and the panel beside it taken as the terminal takes
// them: "/" and a word that only the host name of the 99,990th image holds,
// and End. Prints the fastest of each in milliseconds at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"
#include "platform/terminal/besidedisplay.h"
#include "platform/terminal/screencopy.h"
#include "tests/fakes.h"
#include "zvsetbmp/program/picklist.h"
#include "zvsetbmp/program/state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kImages = 100'000;
constexpr std::int32_t kFound = 99'990;
constexpr const char* kWord = "grumpy";
constexpr int kWideTerminal = 132;

// Keys from a script, each read stamped with the time.
class StampedKeys : public platform::KeySource {
 public:
  explicit StampedKeys(std::vector<std::string> script) : script_(std::move(script)) {}
  std::string ReadKey() override {
    reads.push_back(Clock::now());
    return next_ < script_.size() ? script_[next_++] : std::string();
  }
  void AwaitKey() override {
    if (next_ == script_.size()) {
      throw testing_support::ScriptedKeys::Exhausted();
    }
  }
  std::vector<Clock::time_point> reads;

 private:
  std::vector<std::string> script_;
  std::size_t next_ = 0;
};

// A panel source with nothing to show: the panel's lines still are drawn.
class NoPictures : public platform::BesideSource {
 public:
  std::optional<platform::BesidePanel> Panel(const platform::BesideFile&, int) override {
    return platform::BesidePanel{};
  }
  int WakeFd() const override { return -1; }
  void TakeWake() override {}
};

// What the terminal does each time the program waits: takes the screen and
// brings the panel beside it up to date.
class CopyingDisplay : public platform::Display {
 public:
  void Show(const platform::Console& console) override {
    copy_.Take(console);
    benchmark::DoNotOptimize(beside_.Update(copy_.Beside(), kWideTerminal, false).data());
  }
  void Refresh(const platform::Console& console) override { Show(console); }

 private:
  platform::ScreenCopy copy_;
  NoPictures pictures_;
  platform::BesideDisplay beside_{pictures_, platform::BesideColours::TrueColour};
};

struct Images {
  zvsetbmp::StringList list;
  std::vector<std::string> hostPaths;
};

// Image paths as the scan finds them, a hundred to a directory; the word
// stands only in one host name.
const Images& HundredThousandImages() {
  static const Images images = [] {
    Images made;
    zvsetbmp::CreateList(made.list, 0, kImages - 1);
    for (std::int32_t i = 0; i < kImages; ++i) {
      const std::string album = "ALBUM" + std::to_string(i / 100);
      made.list[i] = "C:\\PHOTOS\\" + album + "\\HOLIDA~" + std::to_string(i % 100) + ".BMP";
      made.hostPaths.push_back("/home/me/Photos/" + album + "/Holiday " + std::to_string(i) +
                               (i == kFound ? " with Grumpy the cat.bmp" : ".bmp"));
    }
    return made;
  }();
  return images;
}

// The fastest time of a jump seen, in seconds, by name.
double fastestSearch = std::numeric_limits<double>::max();
double fastestEnd = std::numeric_limits<double>::max();

// Runs the image picker on the keys; the time from the read of key `from`
// to the read of key `to`.
double TimeKeys(const std::vector<std::string>& script, std::size_t from, std::size_t to) {
  const Images& images = HundredThousandImages();
  StampedKeys keys(script);
  testing_support::RecordedTones tones;
  CopyingDisplay display;
  platform::Console console(keys, tones, display);
  const auto unused = std::filesystem::temp_directory_path();
  platform::DosFiles dos({{'C', unused}}, unused);  // the picker reads no drive
  zvsetbmp::ProgramState state(console, dos);
  zvsetbmp::PickList(state, images.list, state.ChosenFlags,
                     {.beside = zvsetbmp::PickBeside::EntryAtArrow, .hostPaths = images.hostPaths});
  return std::chrono::duration<double>(keys.reads[to] - keys.reads[from]).count();
}

void SearchToMatch(benchmark::State& bench) {
  std::vector<std::string> script = {"/"};
  for (const char c : std::string(kWord)) {
    script.emplace_back(1, c);
  }
  const std::size_t after = script.size();
  script.insert(script.end(), {std::string(1, '\x1b'), testing_support::kEnterKey});
  for (auto _ : bench) {
    const double seconds = TimeKeys(script, 0, after);
    bench.SetIterationTime(seconds);
    fastestSearch = std::min(fastestSearch, seconds);
  }
}

void EndKey(benchmark::State& bench) {
  const std::vector<std::string> script = {platform::ExtendedKey(platform::kScanEnd),
                                           testing_support::kEnterKey};
  for (auto _ : bench) {
    const double seconds = TimeKeys(script, 0, 1);
    bench.SetIterationTime(seconds);
    fastestEnd = std::min(fastestEnd, seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("picklist_search_to_match/100000", SearchToMatch)
      ->UseManualTime()
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("picklist_end/100000", EndKey)
      ->UseManualTime()
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::cout << std::fixed << std::setprecision(3) << "picklist search-to-match "
            << fastestSearch * 1e3 << "\n"
            << "picklist end " << fastestEnd * 1e3 << "\n";
  return 0;
}

// The preview beside the image picker: the cost of one key with the panel
// shown (a terminal of 132 columns) against the same picker where it is not
// (100 columns), and the time from a key to the picture of a 1024x768
// bitmap of 8 bits a pixel, in a directory of 36 entries and in one of
// 200,036, each move into it coming from another directory. The keys are
// those of the check-list benchmark over a hundred such bitmaps; the
// display's work is done before every key, as a terminal does it for a key
// it waits for. Prints the ratio of the per-key times, the median time to
// the picture and the ratio of those medians, wide directory to small, at
// the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/timedkeys.h"
#include "demo/bitmapmaker.h"
#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"
#include "platform/terminal/besidedisplay.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/preview/previewer.h"
#include "zvsetbmp/program/picklist.h"
#include "zvsetbmp/program/state.h"

namespace {

using bench_support::Clock;
using bench_support::TimedKeys;

constexpr std::int32_t kImages = 100;
constexpr std::int32_t kFewImages = 36;
constexpr int kWideOthers = 200'000;
constexpr int kWide = 132;
constexpr int kNarrow = 100;
constexpr int kWakeLimitMilliseconds = 10000;
constexpr int kRounds = 5;

// Drive C: with images names for one 1024x768 bitmap of 8 bits a pixel in
// PHOTOS, beside others empty files, and with elsewhere as many in OTHER.
// The list holds them as the scan found them, a file of PHOTOS and one of
// OTHER in turn.
class BitmapDrive {
 public:
  explicit BitmapDrive(std::int32_t images = kImages, int others = 0, bool elsewhere = false) {
    const auto first =
        drives_.MakeFile('C', "PHOTOS/" + Name(0),
                         demo::MakeBitmap(demo::PatternPicture(1024, 768, 256),
                                          {8, false, false, demo::BitmapHeader::Info}));
    for (int i = 0; i < others; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%07d.TXT", i);
      platform::UniqueFd(
          open((Root() / "PHOTOS" / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    std::vector<std::string> folders = {"PHOTOS"};
    if (elsewhere) {
      folders.emplace_back("OTHER");
      std::filesystem::create_directory(Root() / "OTHER");
    }
    platform::DosFiles dos({{'C', Root()}}, Root());
    std::vector<std::shared_ptr<const platform::FoundDirectory>> found;
    for (const auto& folder : folders) {
      dos.ChangeDirectory("\\" + folder);
      found.push_back(
          std::make_shared<const platform::FoundDirectory>(dos.CurrentFoundDirectory().value()));
    }
    zvsetbmp::CreateList(list, 0, images * static_cast<std::int32_t>(folders.size()) - 1);
    for (std::int32_t i = 0; i <= list.Upper(); ++i) {
      const std::size_t in = static_cast<std::size_t>(i) % folders.size();
      const std::string name = Name(i / static_cast<std::int32_t>(folders.size()));
      const auto host = Root() / folders[in] / name;
      if (!std::filesystem::exists(host)) {
        std::filesystem::create_hard_link(first, host);
      }
      list[i] = "C:\\" + folders[in] + "\\" + name;
      hostPaths.push_back(host.string());
      directories.push_back(found[in]);
    }
  }
  std::filesystem::path Root() const { return drives_.Drive('C'); }
  std::int32_t Images() const { return list.Upper() + 1; }
  // Whether entry i is one of PHOTOS.
  bool InPhotos(std::int32_t i) const {
    return directories[static_cast<std::size_t>(i)] == directories[0];
  }
  zvsetbmp::StringList list;
  std::vector<std::string> hostPaths;
  std::vector<std::shared_ptr<const platform::FoundDirectory>> directories;

 private:
  static std::string Name(std::int32_t i) {
    char name[24];
    std::snprintf(name, sizeof name, "P%07d.BMP", static_cast<int>(i));
    return name;
  }
  testing_support::TempDrives drives_;
};

// The picker, the previewer and the display as the program puts them together.
struct PreviewRun {
  explicit PreviewRun(const BitmapDrive& drive)
      : dos({{'C', drive.Root()}}, drive.Root()),
        previewDrives({{'C', drive.Root()}}, drive.Root()),
        previewer([this](const platform::BesideFile& file) {
          return previewDrives.OpenToRead(file.dosPath, file.found);
        }),
        display(previewer, platform::BesideColours::TrueColour) {}

  TimedKeys keys;
  testing_support::RecordedTones tones;
  platform::Console console{keys, tones};
  platform::DosFiles dos;
  platform::DosFiles previewDrives;
  zvsetbmp::BitmapPreviewer previewer;
  platform::BesideDisplay display;
  zvsetbmp::ProgramState state{console, dos};
};

std::map<int, double> fastestByWidth;                   // the fastest time per key
std::map<std::int32_t, std::vector<double>> toPicture;  // by the directory's entries

void PressKeys(benchmark::State& bench, const BitmapDrive& drive, int columns, double& fastest) {
  PreviewRun run(drive);
  std::string_view drawn;
  run.keys.onKey = [&] {
    drawn = run.display.Update(run.console.Beside(), columns, false);
    benchmark::DoNotOptimize(drawn.data());
  };
  const double best = bench_support::FastestPerKey(bench, run.keys, [&] {
    zvsetbmp::PickList(run.state, drive.list, run.state.ChosenFlags,
                       {.beside = zvsetbmp::PickBeside::EntryAtArrow,
                        .hostPaths = drive.hostPaths,
                        .directories = drive.directories});
  });
  fastest = fastest == 0 ? best : std::min(fastest, best);
}

// From the arrow's arrival on a bitmap not yet shown to the text that draws
// its picture, waiting on the previewer's wake as the terminal does; the
// time is kept for the bitmaps of PHOTOS.
void ShowPicture(benchmark::State& bench, const BitmapDrive& drive, std::vector<double>& times) {
  PreviewRun run(drive);
  std::int32_t next = 0;
  for (auto _ : bench) {
    const std::int32_t at = next;
    next = (next + 1) % drive.Images();  // more than the previewer keeps: never a kept one
    const auto index = static_cast<std::size_t>(at);
    const platform::BesideFile file{
        drive.list[at],
        {drive.directories[index],
         std::filesystem::path(drive.hostPaths[index]).filename().string()}};
    const Clock::time_point start = Clock::now();
    run.console.SetBeside({{}, file, std::nullopt});
    std::string_view drawn = run.display.Update(run.console.Beside(), kWide, false);
    while (!run.previewer.Panel(file, kWide - platform::kScreenColumns - 1)) {
      pollfd wake{run.previewer.WakeFd(), POLLIN, 0};
      if (poll(&wake, 1, kWakeLimitMilliseconds) != 1) {
        bench.SkipWithError("no picture came");
        return;
      }
      run.previewer.TakeWake();
    }
    drawn = run.display.Update(run.console.Beside(), kWide, false);
    benchmark::DoNotOptimize(drawn.data());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    bench.SetIterationTime(seconds);
    if (drive.InPhotos(at)) {
      times.push_back(seconds);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const BitmapDrive drive;
  // Rounds alternate the two widths, so that both meet the same machine load.
  for (int round = 0; round < kRounds; ++round) {
    for (const int columns : {kNarrow, kWide}) {
      const std::string name = "preview_key/" + std::to_string(columns) + "_columns";
      benchmark::RegisterBenchmark(name.c_str(),
                                   [&drive, columns](benchmark::State& bench) {
                                     PressKeys(bench, drive, columns, fastestByWidth[columns]);
                                   })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark(
      "preview_picture/1024x768x8",
      [&](benchmark::State& bench) { ShowPicture(bench, drive, toPicture[kImages]); })
      ->UseManualTime()
      ->Iterations(40)
      ->Unit(benchmark::kMillisecond);
  const BitmapDrive small(kFewImages, 0, true);
  const BitmapDrive wide(kFewImages, kWideOthers, true);
  for (int round = 0; round < kRounds; ++round) {
    for (const auto* shown : {&small, &wide}) {
      const std::int32_t entries = kFewImages + (shown == &wide ? kWideOthers : 0);
      benchmark::RegisterBenchmark(
          ("preview_picture/in_" + std::to_string(entries) + "_entries").c_str(),
          [shown, entries](benchmark::State& bench) {
            ShowPicture(bench, *shown, toPicture[entries]);
          })
          ->UseManualTime()
          ->Iterations(16)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (fastestByWidth[kWide] > 0 && fastestByWidth[kNarrow] > 0) {
    std::cout << "preview per-key shown/not " << std::fixed << std::setprecision(2)
              << fastestByWidth[kWide] / fastestByWidth[kNarrow] << "\n";
  }
  const auto median = [](std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  };
  if (!toPicture[kImages].empty()) {
    std::cout << "preview key-to-picture ms " << std::fixed << std::setprecision(1)
              << median(toPicture[kImages]) * 1e3 << "\n";
  }
  if (!toPicture[kFewImages].empty() && !toPicture[kFewImages + kWideOthers].empty()) {
    std::cout << "preview key-to-picture wide/small " << std::fixed << std::setprecision(2)
              << median(toPicture[kFewImages + kWideOthers]) / median(toPicture[kFewImages])
              << "\n";
  }
  return 0;
}

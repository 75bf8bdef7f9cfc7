// A full scan of drive C: over a generated tree, as the driver runs it, with
// no key pressed; one scan per repetition (--benchmark_repetitions=5 gives
// the fastest of five as "min"). scan_bench [benchmark flags] [--in-turn |
// --readers N] [TREE]: the tree at TREE, else at $ZV_SCAN_TREE, else a small
// one generated here; --in-turn reads each directory only as the scan enters
// it, with no reader threads; --readers gives the most reader threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/treegen.h"
#include "platform/dos/doserror.h"
#include "platform/drives/dosfiles.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/program/scan.h"
#include "zvsetbmp/program/state.h"

namespace {

constexpr zvsetbmp::TreeShape kDefaultTree{2'000, 20'000, 1};

void ScanDrive(benchmark::State& bench, const std::filesystem::path& root,
               const platform::HostReading& reading) {
  testing_support::FakeConsole screen;  // its key script stays empty
  platform::DosFiles dos({{'C', root}}, root, reading);
  zvsetbmp::ProgramState state(screen.console, dos);
  screen.console.SetColour(0, 15);
  for (auto _ : bench) {
    bench.PauseTiming();
    zvsetbmp::CreateList(state.BmpList, 0, 0);
    state.BmpCount = 0;
    bench.ResumeTiming();
    try {
      dos.ChangeDrive("C");
      zvsetbmp::ScanForBmps(state, "\\");
    } catch (const platform::DosError& error) {
      bench.SkipWithError((error.Text() + " at " + error.Subject()).c_str());
      return;
    }
    benchmark::DoNotOptimize(state.BmpList.Elements.data());
  }
  bench.counters["images"] = static_cast<double>(state.BmpCount);
}

double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::HostReading reading;
  int next = 1;
  if (next < argc && std::string_view(argv[next]) == "--in-turn") {
    reading.readerThreads = 0;
    ++next;
  } else if (next + 1 < argc && std::string_view(argv[next]) == "--readers") {
    reading.readerThreads = static_cast<unsigned>(std::stoul(argv[next + 1]));
    next += 2;
  }
  std::filesystem::path root;
  if (next < argc) {
    root = argv[next];
  } else if (const char* tree = std::getenv("ZV_SCAN_TREE"); tree != nullptr) {
    root = tree;
  }
  std::unique_ptr<testing_support::TempDrives> generated;
  if (root.empty()) {
    generated = std::make_unique<testing_support::TempDrives>("C");
    root = generated->Drive('C');
    zvsetbmp::GenerateTree(root, kDefaultTree);
  }
  if (!std::filesystem::is_directory(root)) {
    std::cerr << "scan_bench: no tree at " << root.string() << "\n";
    return 2;
  }
  benchmark::RegisterBenchmark("scan", ScanDrive, root, reading)
      ->Iterations(1)
      ->ComputeStatistics("min", Fastest)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

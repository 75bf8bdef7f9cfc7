// A full scan of drive C: over a generated tree, as the driver runs it, with
// no key pressed; one scan per repetition (--benchmark_repetitions=5 gives
// the fastest of five as "min"). scan_bench [benchmark flags] [TREE]: the
// tree at TREE, else at $ZV_SCAN_TREE, else a small one generated here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/treegen.h"
#include "platform/doserror.h"
#include "platform/dosfiles.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/scan.h"
#include "zvsetbmp/state.h"

namespace {

constexpr zvsetbmp::TreeShape kDefaultTree{2'000, 20'000, 1};

void ScanDrive(benchmark::State& bench, const std::filesystem::path& root) {
  testing_support::FakeConsole screen;  // its key script stays empty
  platform::DosFiles dos({{'C', root}}, root);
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
  std::filesystem::path root;
  if (argc > 1) {
    root = argv[1];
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
  benchmark::RegisterBenchmark("scan", ScanDrive, root)
      ->Iterations(1)
      ->ComputeStatistics("min", Fastest)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Every thread the program starts beside its main one takes none of the
// signals the terminal's input reads, and every crash signal.
#include "platform/workerthreads.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dosfiles.h"
#include "platform/endwatch.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/previewer.h"
#include "zvsetbmp/scan.h"
#include "zvsetbmp/state.h"

namespace {

namespace fs = std::filesystem;

// The blocked-signal masks of the threads the program started, by name, as
// the kernel reports them (libraries start threads of their own, such as
// GLib's for gdk-pixbuf).
std::vector<std::pair<std::string, std::uint64_t>> WorkerMasks() {
  std::vector<std::pair<std::string, std::uint64_t>> masks;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string name;
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("Name:")) {
        name = line.substr(line.find_first_not_of(" \t", 5));
      } else if (line.starts_with("SigBlk:") && name.starts_with("zv-")) {
        masks.emplace_back(name, std::stoull(line.substr(7), nullptr, 16));
      }
    }
  }
  std::sort(masks.begin(), masks.end());
  return masks;
}

constexpr std::uint64_t Bit(int signal) {
  return std::uint64_t{1} << (signal - 1);
}

// The main thread may hold back anything when a worker starts: the worker
// holds back the input's signals and nothing else.
TEST(WorkerThreadsTest, EveryWorkerTakesTheCrashSignalsAndNoneOfTheInputs) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);

  testing_support::TempDrives drives{"C"};
  for (const char* image : {"A/A.BMP", "A/B/B.BMP", "C/C.BMP", "D/D.BMP"}) {
    drives.MakeFile('C', image);
  }
  platform::HostReading reading;
  reading.readerThreads = 2;
  auto dos = drives.Dos(drives.Drive('C'), std::move(reading));
  testing_support::FakeConsole screen;
  zvsetbmp::ProgramState state(screen.console, *dos);
  zvsetbmp::ScanForBmps(state, "\\");  // its readers run until the walk forgets the drive
  zvsetbmp::BitmapPreviewer preview([&](const std::string&) { return drives.Drive('C'); });
  preview.Panel("C:\\A\\A.BMP", 40);  // its worker runs until the panel may rest
  const platform::EndWatch endWatch;

  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  std::uint64_t expected = 0;
  for (const int input : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) {
    expected |= Bit(input);
  }
  const auto masks = WorkerMasks();
  ASSERT_EQ(masks.size(), 4u);
  for (const auto& [name, mask] : masks) {
    EXPECT_EQ(mask, expected) << name << ": " << std::hex << mask;
  }
  EXPECT_EQ(masks[0].first, "zv-endwatch");
  EXPECT_EQ(masks[1].first, "zv-preview");
  EXPECT_EQ(masks[3].first, "zv-reader");
}

}  // namespace

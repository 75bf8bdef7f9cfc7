// Every thread the program starts beside its main one takes none of the
// signals the terminal's input reads, and every crash signal; idle, each
// sleeps.
#include "platform/system/workerthreads.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/drives/dosfiles.h"
#include "platform/system/uniquefd.h"
#include "platform/terminal/endwatch.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/preview/previewer.h"
#include "zvsetbmp/program/scan.h"
#include "zvsetbmp/program/state.h"

namespace {

namespace fs = std::filesystem;

struct Worker {
  std::string name;
  char state = '?';  // R running, S asleep, ...
  std::uint64_t blocked = 0;
  bool operator<(const Worker& other) const { return name < other.name; }
};

// The threads the program started, by name, as the kernel reports them
// (libraries start threads of their own, such as GLib's for gdk-pixbuf).
std::vector<Worker> Workers() {
  std::vector<Worker> workers;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    Worker worker;
    for (std::string line; std::getline(status, line);) {
      const auto value =
          line.substr(std::min(line.find_first_not_of(" \t", line.find(':') + 1), line.size()));
      if (line.starts_with("Name:")) {
        worker.name = value;
      } else if (line.starts_with("State:")) {
        worker.state = value.empty() ? '?' : value[0];
      } else if (line.starts_with("SigBlk:")) {
        worker.blocked = std::stoull(value, nullptr, 16);
      }
    }
    if (worker.name.starts_with("zv-")) {
      workers.push_back(worker);
    }
  }
  std::sort(workers.begin(), workers.end());
  return workers;
}

// Once every worker has gone to sleep: until a new thread first runs, it
// holds back every signal, whatever it will hold back then.
std::vector<Worker> SleepingWorkers() {
  constexpr auto kLimit = std::chrono::seconds(10);  // a bound on waiting, not a timing
  const auto giveUp = std::chrono::steady_clock::now() + kLimit;
  auto workers = Workers();
  while (
      std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.state != 'S'; }) &&
      std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    workers = Workers();
  }
  return workers;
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
  zvsetbmp::BitmapPreviewer preview(
      [](const platform::BesideFile&) { return platform::UniqueFd(); });
  preview.Panel({"C:\\A\\A.BMP", {}}, 40);  // its worker runs until the panel may rest
  const platform::EndWatch endWatch;

  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  std::uint64_t expected = 0;
  for (const int input : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) {
    expected |= Bit(input);
  }
  // One reader or two: a busy machine gets fewer.
  const auto workers = SleepingWorkers();
  ASSERT_GE(workers.size(), 3u);
  ASSERT_LE(workers.size(), 4u);
  for (const auto& worker : workers) {
    EXPECT_EQ(worker.state, 'S') << worker.name;
    EXPECT_EQ(worker.blocked, expected) << worker.name << ": " << std::hex << worker.blocked;
  }
  EXPECT_EQ(workers[0].name, "zv-endwatch");
  EXPECT_EQ(workers[1].name, "zv-preview");
  for (std::size_t i = 2; i < workers.size(); ++i) {
    EXPECT_EQ(workers[i].name, "zv-reader");
  }
}

}  // namespace

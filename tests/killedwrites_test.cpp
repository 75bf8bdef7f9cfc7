// Runs killed at each system call that writes, by strace's fault injection:
// every output file is as it was or whole, never partial, and no temporary
// of the killed run outlives the next run that writes in its directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/drives/dosfiles.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "tests/wholerun.h"
#include "zvsetbmp/program/driver.h"
#include "zvsetbmp/program/state.h"

namespace {

using testing_support::kBatch;
using testing_support::kEnterKey;
using testing_support::kPicks;
using testing_support::TempDrives;

constexpr const char* kRootVariable = "ZV_KILLED_RUN_ROOT";
constexpr const char* kScenarioVariable = "ZV_KILLED_RUN";
constexpr int kMostCalls = 100;  // of one system call in a run

const std::string kOldPicks = "C:\\OLD\\TILES.BMP\r\n";
const std::string kOldBatch = "@OLD\r\n";

// What a file may hold after a kill; nothing: it may be missing.
using Allowed = std::set<std::optional<std::string>>;

struct Scenario {
  std::string name;
  std::function<void(const TempDrives&)> setUp;
  std::vector<std::string> keys;  // the whole run's
  Allowed picks;                  // C:\ZARVONEL\WALPAPER.DAT
  Allowed batch;                  // C:\DOS\ZV.BAT
};

const std::vector<Scenario> kScenarios = {
    {"ReplacingBoth",
     [](const TempDrives& d) {
       d.MakeFile('C', "ZARVONEL/WALPAPER.DAT", kOldPicks);
       d.MakeFile('C', "DOS/ZV.BAT", kOldBatch);
     },
     {"x", kEnterKey, kEnterKey, kEnterKey, "Y", "Y", kEnterKey, "Y", kEnterKey, kEnterKey, "x"},
     {kOldPicks, kPicks},
     {kOldBatch, kBatch}},
    // DOS makes a new file empty at its open.
    {"WritingBothAnew",
     [](const TempDrives&) {},
     {"x", kEnterKey, kEnterKey, kEnterKey, "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     {std::nullopt, "", kPicks},
     {std::nullopt, "", kBatch}},
};

// The system calls that change files, as the file channel makes them.
const std::vector<std::string> kWritingCalls = {"write",  "pwrite64", "fsync",     "ftruncate",
                                                "linkat", "renameat", "renameat2", "unlinkat",
                                                "fchmod", "fchown",   "fsetxattr"};

const Scenario* ScenarioNamed(const std::string& name) {
  for (const auto& scenario : kScenarios) {
    if (scenario.name == name) {
      return &scenario;
    }
  }
  return nullptr;
}

// The run the test below kills, over the drives it names; no test of its own.
TEST(KilledWrites, DISABLED_RunOverTheGivenDrives) {
  const char* root = std::getenv(kRootVariable);
  const char* name = std::getenv(kScenarioVariable);
  ASSERT_TRUE(root != nullptr && name != nullptr);
  const Scenario* scenario = ScenarioNamed(name);
  ASSERT_NE(scenario, nullptr);
  const std::filesystem::path drives = root;
  testing_support::FakeConsole screen{testing_support::Typing::WhenWaited};
  for (const auto& key : scenario->keys) {
    screen.keys.Push(key);
  }
  // Read on this thread alone: the only writes are the program's own.
  platform::DosFiles dos({{'C', drives / "C"}, {'D', drives / "D"}}, drives / "C/ZARVONEL",
                         platform::HostReading{0, {}});
  zvsetbmp::ProgramState state(screen.console, dos);
  EXPECT_EQ(zvsetbmp::RunProgram(state), 0);
}

std::optional<std::string> Content(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) {
    return std::nullopt;
  }
  return TempDrives::Read(path);
}

std::string Shown(const std::optional<std::string>& content) {
  return content ? "\"" + *content + "\"" : "missing";
}

// The next run writes in the directories the killed one wrote in.
void WriteInTheOutputDirectories(const TempDrives& drives) {
  const auto dos = drives.Dos('C', "ZARVONEL");
  for (const char* name : {"C:\\ZARVONEL\\NEXT.RUN", "C:\\DOS\\NEXT.RUN"}) {
    dos->OpenBinary(name);
    dos->CloseFile();
    dos->DeleteFile(name);
  }
}

std::vector<std::string> TemporariesIn(const std::filesystem::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().starts_with(".zvsetbmp-")) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

// The command that runs scenario over drives under strace with options.
std::string UnderStrace(const Scenario& scenario, const TempDrives& drives,
                        const std::string& options) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // LeakSanitizer cannot run under a tracer.
  return std::string("ASAN_OPTIONS=detect_leaks=0 ") + kRootVariable + "='" +
         drives.Root().string() + "' " + kScenarioVariable + "=" + scenario.name +
         " strace -f -qq " + options + " '" + self +
         "' --gtest_also_run_disabled_tests"
         " --gtest_filter=KilledWrites.DISABLED_RunOverTheGivenDrives >/dev/null 2>&1";
}

std::unique_ptr<TempDrives> DrivesFor(const Scenario& scenario) {
  auto drives = std::make_unique<TempDrives>("CD");
  testing_support::MakeWholeRunDrives(*drives);
  scenario.setUp(*drives);
  return drives;
}

// Which of the run's write calls write lines of its files (the sanitizers
// write too): their numbers as strace counts them, 1 for the first.
std::vector<int> LineWrites(const Scenario& scenario) {
  const auto drives = DrivesFor(scenario);
  const auto log = drives->Root() / "writes.log";
  EXPECT_EQ(
      std::system(UnderStrace(scenario, *drives, "-s 256 -e trace=write -o '" + log.string() + "'")
                      .c_str()),
      0);
  std::vector<int> numbers;
  std::ifstream in(log);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.find("\\r\\n\"") != std::string::npos) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

// Runs scenario killed at call number when and checks the files it leaves.
// False when the run was not killed (it makes fewer such calls).
bool KilledAt(const Scenario& scenario, const std::string& call, int when) {
  SCOPED_TRACE(scenario.name + ", killed at " + call + " number " + std::to_string(when));
  const auto drives = DrivesFor(scenario);
  const int status =
      std::system(UnderStrace(scenario, *drives,
                              "-o /dev/null -e trace=" + call + " -e inject=" + call +
                                  ":signal=KILL:when=" + std::to_string(when))
                      .c_str());
  const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const auto picks = Content(drives->Drive('C') / "ZARVONEL/WALPAPER.DAT");
  const auto batch = Content(drives->Drive('C') / "DOS/ZV.BAT");
  if (ended) {
    EXPECT_EQ(picks, kPicks);
    EXPECT_EQ(batch, kBatch);
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 128 + SIGKILL)
        << "the run failed otherwise than killed: status " << status;
    EXPECT_EQ(scenario.picks.count(picks), 1u) << Shown(picks);
    EXPECT_EQ(scenario.batch.count(batch), 1u) << Shown(batch);
  }
  WriteInTheOutputDirectories(*drives);
  EXPECT_EQ(TemporariesIn(drives->Root()), std::vector<std::string>{});
  return !ended;
}

TEST(KilledWrites, AtEachWriteOfTheSaveAndTheBatchFile) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "strace, which kills the runs, is not installed";
  }
  // The scenarios side by side, each killed in turn at every call.
  std::vector<std::future<void>> runs;
  for (const auto& scenario : kScenarios) {
    runs.push_back(std::async(std::launch::async, [&scenario] {
      const auto lineWrites = LineWrites(scenario);
      EXPECT_EQ(lineWrites.size(), 5u) << "three lines of picks, two of the batch file";
      for (const int when : lineWrites) {
        EXPECT_TRUE(KilledAt(scenario, "write", when));
      }
      for (const auto& call : kWritingCalls) {
        for (int when = 1; when <= kMostCalls && KilledAt(scenario, call, when); ++when) {
        }
      }
    }));
  }
  for (auto& run : runs) {
    run.get();
  }
}

}  // namespace

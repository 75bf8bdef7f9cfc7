// The scan on a host that changes under it, at depths beyond the host's path
// limit, and within the process's limit on open files.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "demo/bitmapmaker.h"
#include "platform/dos/doserror.h"
#include "platform/host/descriptorbudget.h"
#include "platform/system/uniquefd.h"
#include "platform/system/workerthreads.h"
#include "tests/doscheck.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/preview/previewpanel.h"
#include "zvsetbmp/program/scan.h"
#include "zvsetbmp/program/shorten.h"

namespace {

namespace fs = std::filesystem;
using demo::MakeBitmap;
using demo::PatternPicture;
using platform::UniqueFd;

constexpr int kDirectoryOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

int OpenDescriptors() {
  int count = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(fds)) {
      count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(fds);
    --count;  // the one opendir holds
  }
  return count;
}

// The most descriptors open at once, sampled from any thread.
struct DescriptorHighWater {
  std::atomic<int> most{0};
  void Sample() {
    const int now = OpenDescriptors();
    for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
    }
  }
};

// Below root, depth directories named name, one inside the other, with an
// image (of the bytes given) at the bottom: built and taken down one level at a time, as no
// path to the bottom is short enough for the host.
class Chain {
 public:
  Chain(const fs::path& root, std::string name, int depth, const std::string& image = {})
      : root_(root), name_(std::move(name)) {
    UniqueFd directory(open(root.c_str(), kDirectoryOpen));
    for (int level = 0; level < depth && directory; ++level) {
      EXPECT_EQ(mkdirat(directory.Get(), name_.c_str(), 0755), 0);
      directory.Reset(openat(directory.Get(), name_.c_str(), kDirectoryOpen));
    }
    EXPECT_TRUE(directory);
    const UniqueFd file(openat(directory.Get(), "DEEP.BMP", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    EXPECT_EQ(write(file.Get(), image.data(), image.size()), static_cast<ssize_t>(image.size()));
  }
  // Each turn lifts the chain below the top directory into the root.
  ~Chain() {
    const UniqueFd root(open(root_.c_str(), kDirectoryOpen));
    for (;;) {
      const UniqueFd top(openat(root.Get(), name_.c_str(), kDirectoryOpen));
      if (!top || renameat(top.Get(), name_.c_str(), root.Get(), "LIFTED") != 0) {
        break;
      }
      unlinkat(root.Get(), name_.c_str(), AT_REMOVEDIR);
      renameat(root.Get(), "LIFTED", root.Get(), name_.c_str());
    }
    std::error_code ignored;
    fs::remove_all(root_ / name_, ignored);
  }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  // The DOS path of the image at the bottom.
  std::string Image(int depth) const {
    std::string path = "C:";
    for (int level = 0; level < depth; ++level) {
      path += "\\" + name_;
    }
    return path + "\\DEEP.BMP";
  }

 private:
  fs::path root_;
  std::string name_;
};

// A drive C: and a scan of it, with what the host does while it runs.
class LiveTreeTest : public testing::Test {
 protected:
  void Scan(platform::HostReading reading = {}) {
    dos_ = drives_.Dos(drives_.Drive('C'), std::move(reading));
    state_ = std::make_unique<zvsetbmp::ProgramState>(screen_.console, *dos_);
    zvsetbmp::ScanForBmps(*state_, "\\");
  }
  // Runs act, once, right before the subdirectory hostName is opened: every
  // thread that opens it (a reader, or the walk that took it back) opens it
  // after the change.
  void Before(std::string hostName, std::function<void()> act) {
    reading_.beforeOpening = [name = std::move(hostName), act = std::move(act),
                              once = std::make_shared<std::once_flag>()](std::string_view opened) {
      if (opened == name) {
        std::call_once(*once, act);
      }
    };
  }
  void File(const std::string& relative) { drives_.MakeFile('C', relative); }
  fs::path Host(const std::string& relative) const { return drives_.Drive('C') / relative; }
  std::vector<std::string> Found() const {
    return {state_->BmpList.Elements.begin(), state_->BmpList.Elements.begin() + state_->BmpCount};
  }

  testing_support::TempDrives drives_{"C"};
  testing_support::FakeConsole screen_;
  platform::HostReading reading_;
  std::unique_ptr<platform::DosFiles> dos_;
  std::unique_ptr<zvsetbmp::ProgramState> state_;
};

struct ChangeCase {
  const char* name;
  void (*change)(const fs::path& directory, const fs::path& outside);
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class LiveTreeChangeTest : public LiveTreeTest, public testing::WithParamInterface<ChangeCase> {};

// B is listed with the root, then changes before the scan gets to it; the
// scan goes on with C and ends at the root as after any complete search.
TEST_P(LiveTreeChangeTest, SubdirectoryChangedAfterListingIsPassedOver) {
  for (const char* image : {"ROOT.BMP", "A/A.BMP", "B/B.BMP", "B/INNER/I.BMP", "C/C.BMP"}) {
    File(image);
  }
  const fs::path outside = drives_.Root() / "OUTSIDE";
  fs::create_directories(outside / "INNER");
  std::ofstream(outside / "OUT.BMP") << "";
  Before("B", [&] { GetParam().change(Host("B"), outside); });

  Scan(reading_);

  EXPECT_EQ(Found(), (std::vector<std::string>{"C:\\ROOT.BMP", "C:\\A\\A.BMP", "C:\\C\\C.BMP"}));
  EXPECT_EQ(state_->EscFlag, zvsetbmp::kFalse);
  EXPECT_EQ(dos_->CurrentDirectory(), "C:\\");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LiveTreeChangeTest,
    testing::Values(ChangeCase{"Removed",
                               [](const fs::path& b, const fs::path&) { fs::remove_all(b); }},
                    ChangeCase{"ReplacedByAFile",
                               [](const fs::path& b, const fs::path&) {
                                 fs::remove_all(b);
                                 std::ofstream(b) << "";
                               }},
                    ChangeCase{"ReplacedByALinkOffTheDrive",
                               [](const fs::path& b, const fs::path& outside) {
                                 fs::remove_all(b);
                                 fs::create_directory_symlink(outside, b);
                               }}),
    [](const testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

// The drive's directory, renamed after start and a link to another put in
// its place: the drive stays the directory it was at start, for the scan
// and for what is written at its root.
TEST_F(LiveTreeTest, DriveSwappedForALinkAfterStartStaysTheDirectoryItWas) {
  File("A/A.BMP");
  const fs::path outside = drives_.Root() / "OUTSIDE";
  fs::create_directories(outside / "B");
  std::ofstream(outside / "B" / "OUT.BMP") << "";
  dos_ = drives_.Dos(drives_.Drive('C'), {});
  state_ = std::make_unique<zvsetbmp::ProgramState>(screen_.console, *dos_);
  const fs::path held = drives_.Root() / "HELD";
  fs::rename(drives_.Drive('C'), held);
  fs::create_directory_symlink(outside, drives_.Drive('C'));

  zvsetbmp::ScanForBmps(*state_, "\\");
  dos_->OpenBinary("C:\\WALPAPER.DAT");
  dos_->CloseFile();

  EXPECT_EQ(Found(), std::vector<std::string>{"C:\\A\\A.BMP"});
  EXPECT_TRUE(fs::exists(held / "WALPAPER.DAT"));
  EXPECT_FALSE(fs::exists(outside / "WALPAPER.DAT"));
  fs::remove(drives_.Drive('C'));
  fs::rename(held, drives_.Drive('C'));
}

// A directory this user could open when it was listed, but not when the
// scan enters it.
TEST_F(LiveTreeTest, UnprivilegedSubdirectoryClosedAfterListingIsPassedOver) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root opens any directory";
  }
  for (const char* image : {"A/A.BMP", "B/B.BMP", "C/C.BMP"}) {
    File(image);
  }
  Before("B", [&] { fs::permissions(Host("B"), fs::perms::none); });

  Scan(reading_);

  EXPECT_EQ(Found(), (std::vector<std::string>{"C:\\A\\A.BMP", "C:\\C\\C.BMP"}));
}

TEST_F(LiveTreeTest, SecondScanSeesWhatTheHostGainedAfterTheFirst) {
  File("A/ONE.BMP");
  Scan();
  ASSERT_EQ(Found(), std::vector<std::string>{"C:\\A\\ONE.BMP"});

  File("A/TWO.BMP");
  File("NEW/THREE.BMP");
  state_->BmpCount = 0;
  zvsetbmp::CreateList(state_->BmpList, 0, 0);
  dos_->ChangeDrive("C");
  zvsetbmp::ScanForBmps(*state_, "\\");

  EXPECT_EQ(Found(),
            (std::vector<std::string>{"C:\\A\\ONE.BMP", "C:\\A\\TWO.BMP", "C:\\NEW\\THREE.BMP"}));
}

// Whenever the screen may be shown during the scan, row 1 holds the
// directory being searched (or, while the scan backs up out of a finished
// one, a directory below it), never one it has not entered yet.
TEST_F(LiveTreeTest, ProgressLineShownIsTheDirectoryBeingSearched) {
  for (const char* image : {"WINDOWS/SYSTEM/LOGO.BMP", "WINDOWS/CARS.BMP", "GAMES/SHOT.BMP"}) {
    File(image);
  }
  std::vector<std::string> shownWhileIn;
  std::vector<std::string> stale;
  screen_.keys.onPump = [&] {
    const auto row = screen_.Row(1);
    const auto here = zvsetbmp::ShortenPath(dos_->CurrentDirectory(), 66);
    if (row == here) {
      shownWhileIn.push_back(row);
    } else if (!row.starts_with(here == "C:\\" ? here : here + "\\")) {
      stale.push_back(row + " in " + here);
    }
  };

  Scan();

  EXPECT_EQ(shownWhileIn,
            (std::vector<std::string>{"C:\\", "C:\\GAMES", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"}));
  EXPECT_EQ(stale, std::vector<std::string>{});
}

// A reader thread that meets something other than a host error while it
// reads ahead (here: B's open throws) hands it to the walk, which throws it
// when it gets to B; the walk waits until a reader has tried B.
TEST_F(LiveTreeTest, WhatAReaderMeetsInsteadOfAHostErrorIsThrownByTheWalk) {
  for (const char* image : {"A/A.BMP", "B/B.BMP", "C/C.BMP"}) {
    File(image);
  }
  const auto walk = std::this_thread::get_id();
  std::promise<void> tried;
  const std::shared_future<void> triedB = tried.get_future().share();
  std::once_flag once;
  reading_.readerThreads = 2;
  reading_.beforeOpening = [&](std::string_view name) {
    if (name == "B") {
      std::call_once(once, [&] { tried.set_value(); });
      throw std::runtime_error("the host gave out");
    }
    if (std::this_thread::get_id() == walk) {
      triedB.wait_for(std::chrono::seconds(10));  // a bound on waiting, not a timing
    }
  };

  EXPECT_THROW(Scan(reading_), std::runtime_error);
}

// A reader that has claimed B and stalls (as one waiting for a processor
// does) does not hold the walk up: the walk reads B itself and the scan
// ends while the reader is still stalled.
TEST_F(LiveTreeTest, WalkReadsADirectoryItselfRatherThanWaitForAStalledReader) {
  for (const char* image : {"A/A.BMP", "B/B.BMP", "C/C.BMP"}) {
    File(image);
  }
  // Shared with the hooks: the stalled reader outlives this test's body.
  struct Stall {
    std::thread::id walk = std::this_thread::get_id();
    std::promise<void> claimed;
    std::shared_future<void> claimedB = claimed.get_future().share();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::once_flag once;
    std::atomic<bool> readerBack{false};
  };
  const auto stall = std::make_shared<Stall>();
  reading_.readerThreads = 2;
  reading_.beforeOpening = [stall](std::string_view name) {
    if (name == "B" && std::this_thread::get_id() != stall->walk) {
      std::call_once(stall->once, [&] { stall->claimed.set_value(); });
      stall->released.wait_for(std::chrono::seconds(10));  // a bound on stalling, not a timing
      stall->readerBack = true;
    }
  };
  // In A, the walk goes on once a reader has claimed B.
  screen_.keys.onPump = [this, stall] {
    if (dos_->CurrentDirectory() == "C:\\A") {
      stall->claimedB.wait_for(std::chrono::seconds(10));
    }
  };

  Scan(reading_);
  const bool stalledThroughout = !stall->readerBack;
  stall->release.set_value();

  EXPECT_TRUE(stalledThroughout);
  EXPECT_EQ(Found(), (std::vector<std::string>{"C:\\A\\A.BMP", "C:\\B\\B.BMP", "C:\\C\\C.BMP"}));
}

// Far deeper than any host path may be long: found, with every directory
// on the way, in time and descriptors that do not grow with the depth.
// A chain deeper than the host takes in one path is walked as far as DOS
// reaches, with few descriptors open: the image 11 levels down (77
// characters; a twelfth level would pass 81) is found, nothing of the chain
// beside it.
TEST_F(LiveTreeTest, ChainDeeperThanDosReachesIsWalkedAsFarAsDosWithFewDescriptorsOpen) {
  const Chain reached(drives_.Drive('C'), "LEVEL", 11);
  const Chain deep(drives_.Drive('C'), "MORE", 1000);
  DescriptorHighWater descriptors;
  const int before = OpenDescriptors();
  reading_.beforeOpening = [&](std::string_view) { descriptors.Sample(); };

  Scan(reading_);

  EXPECT_EQ(Found(), std::vector<std::string>{reached.Image(11)});
  EXPECT_EQ(reached.Image(11).size(), 77u);
  EXPECT_EQ(dos_->CurrentDirectory(), "C:\\");
  const auto budget = platform::DescriptorBudget::OfThisProcess();
  const auto allowed = budget.pathLevels + budget.readAhead + platform::UsableProcessors() + 4;
  EXPECT_LE(static_cast<std::size_t>(descriptors.most - before), allowed);
}

// Under "ulimit -n 32", a deep and a wide tree are scanned whole: with the
// readers free, and held back so that the directories the walk leaves pile
// up for them to close.
class LowLimitTest : public LiveTreeTest, public testing::WithParamInterface<bool> {};

// Sets the limit on open files for the life of the object.
struct LimitOnOpenFiles {
  explicit LimitOnOpenFiles(rlim_t most) {
    EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = most;
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  }
  ~LimitOnOpenFiles() { setrlimit(RLIMIT_NOFILE, &saved); }
  LimitOnOpenFiles(const LimitOnOpenFiles&) = delete;
  LimitOnOpenFiles& operator=(const LimitOnOpenFiles&) = delete;
  rlimit saved{};
};

TEST_P(LowLimitTest, ScanKeepsWithinALowLimitOnOpenFiles) {
  // Deeper than a limit of 32 lets the walk hold open, as deep as DOS
  // reaches: the image's whole path has 81 characters.
  constexpr int kDepth = 35;
  const Chain chain(drives_.Drive('C'), "D", kDepth);
  std::vector<std::string> expected{chain.Image(kDepth)};
  for (int i = 0; i < 40; ++i) {
    const auto name = "W" + std::to_string(10 + i);
    File(name + "/SUB/" + name + ".BMP");
    expected.push_back("C:\\" + name + "\\SUB\\" + name + ".BMP");
  }
  std::sort(expected.begin() + 1, expected.end());
  if (OpenDescriptors() > 12) {
    GTEST_SKIP() << "the test runner holds too many descriptors already";
  }
  std::atomic<bool> released{!GetParam()};
  reading_.readerThreads = 2;
  reading_.beforeReaderTurn = [&released] { released.wait(false); };
  // UBSan checks an object's type the first time through a pipe it opens,
  // and takes a full descriptor table for a bad object: a DosError made
  // once beforehand lets a scan that runs out of descriptors fail as itself.
  EXPECT_THROW(platform::RaiseDosError(platform::DosErrorCode::kTooManyFiles, "C:\\"),
               platform::DosError);
  {
    const LimitOnOpenFiles limit(32);
    EXPECT_NO_THROW(Scan(reading_));
  }
  released = true;
  released.notify_all();

  EXPECT_EQ(Found(), expected);
}

INSTANTIATE_TEST_SUITE_P(Readers, LowLimitTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& held) {
                           return std::string(held.param ? "HeldBack" : "Free");
                         });

// After the scan, a lookup as deep as the scan went keeps within the same
// limit: the preview finds such an image and shows it.
// The deepest image DOS reaches opens for the preview under a low limit on
// open files; one below the host's path limit is not found.
TEST_F(LiveTreeTest, LookupOfADeepImageKeepsWithinALowLimitOnOpenFiles) {
  const auto bitmap =
      MakeBitmap(PatternPicture(8, 8, 16), {4, false, false, demo::BitmapHeader::Info});
  const Chain chain(drives_.Drive('C'), "LEVEL", 11, bitmap);
  const Chain deep(drives_.Drive('C'), "MORE", 1100, bitmap);
  ASSERT_GT(deep.Image(1100).size(), static_cast<std::size_t>(PATH_MAX));
  dos_ = drives_.Dos();
  const LimitOnOpenFiles limit(64);
  UniqueFd image;
  EXPECT_NO_THROW(image = dos_->OpenToRead(chain.Image(11)));
  ASSERT_TRUE(image);
  const auto panel = zvsetbmp::PreviewPanel(image.Get(), 31, [] { return true; });
  ASSERT_TRUE(panel.has_value());
  EXPECT_EQ(panel->lines.front(), "8 x 8 pixels");
  EXPECT_EQ(panel->picture.size(), 16u);
  EXPECT_EQ(testing_support::DosFailure([&] { dos_->OpenToRead(deep.Image(1100)); }).substr(0, 14),
            "Path not found");
}

}  // namespace

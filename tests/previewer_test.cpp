#include "zvsetbmp/preview/previewer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "demo/bitmapmaker.h"
#include "platform/dos/doserror.h"
#include "platform/system/uniquefd.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/preview/previewpanel.h"

namespace {

using demo::BitmapHeader;
using demo::MakeBitmap;
using demo::PatternPicture;
using platform::UniqueFd;
using zvsetbmp::BitmapPreviewer;

constexpr int kColumns = 31;
constexpr int kWakeLimitMilliseconds = 10000;  // a bound on waiting, not a timing

// Previews of files named by their host names, as drive C: holds them.
class PreviewerTest : public ::testing::Test {
 protected:
  PreviewerTest() {
    for (const char* name :
         {"A.BMP", "B.BMP", "C.BMP", "D.BMP", "E.BMP", "F.BMP", "G.BMP", "H.BMP", "I.BMP"}) {
      drives_.MakeFile('C', name,
                       MakeBitmap(PatternPicture(8, 8, 16), {4, false, false, BitmapHeader::Info}));
    }
  }

  UniqueFd HostFileOf(const std::string& dosPath) {
    if (dosPath == "C:\\GONE.BMP") {
      throw platform::DosError(platform::DosErrorCode::kFileNotFound, dosPath);
    }
    const auto file = drives_.Drive('C') / dosPath.substr(3);
    return UniqueFd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  }

  // Asks until the panel is there, waiting for the wake between asks.
  platform::BesidePanel PanelOf(BitmapPreviewer& previewer, const std::string& dosPath,
                                const platform::FoundFile& found = {}) {
    for (;;) {
      if (auto panel = previewer.Panel({dosPath, found}, kColumns)) {
        return *panel;
      }
      pollfd wake{previewer.WakeFd(), POLLIN, 0};
      if (poll(&wake, 1, kWakeLimitMilliseconds) != 1) {
        ADD_FAILURE() << "no wake for " << dosPath;
        return {};
      }
      previewer.TakeWake();
    }
  }

  testing_support::TempDrives drives_;
};

TEST_F(PreviewerTest, MakesAPanelOffTheCallersThreadAndKeepsIt) {
  BitmapPreviewer previewer(
      [this](const platform::BesideFile& file) { return HostFileOf(file.dosPath); });
  const auto panel = PanelOf(previewer, "C:\\A.BMP");
  EXPECT_EQ(panel.lines.front(), "8 x 8 pixels");
  EXPECT_EQ(panel.picture.size(), 16u) << "8 pixels enlarged to 31 a side, 16 rows of half blocks";
  EXPECT_EQ(previewer.PanelsMade(), 1u);
  ASSERT_TRUE(previewer.Panel({"C:\\A.BMP", {}}, kColumns).has_value()) << "kept";
  EXPECT_EQ(previewer.PanelsMade(), 1u);
}

TEST_F(PreviewerTest, KeepsTheLastFewPanelsOnly) {
  BitmapPreviewer previewer(
      [this](const platform::BesideFile& file) { return HostFileOf(file.dosPath); });
  const std::string names = "ABCDEFGHI";
  static_assert(BitmapPreviewer::kKeptPanels == 8);
  for (const char name : names) {
    PanelOf(previewer, std::string("C:\\") + name + ".BMP");
  }
  EXPECT_EQ(previewer.PanelsMade(), 9u);
  EXPECT_TRUE(previewer.Panel({"C:\\B.BMP", {}}, kColumns).has_value());
  EXPECT_FALSE(previewer.Panel({"C:\\A.BMP", {}}, kColumns).has_value()) << "the oldest went";
  PanelOf(previewer, "C:\\A.BMP");
  EXPECT_EQ(previewer.PanelsMade(), 10u);
}

// A's file is found only once B has been asked for: by then A is no longer
// wanted, and only B's panel is made.
TEST_F(PreviewerTest, DropsAPanelNoLongerWanted) {
  std::promise<void> askedForB;
  std::shared_future<void> bAsked = askedForB.get_future().share();
  BitmapPreviewer previewer([&](const platform::BesideFile& file) {
    if (file.dosPath == "C:\\A.BMP") {
      bAsked.wait();
    }
    return HostFileOf(file.dosPath);
  });
  EXPECT_FALSE(previewer.Panel({"C:\\A.BMP", {}}, kColumns).has_value());
  EXPECT_FALSE(previewer.Panel({"C:\\B.BMP", {}}, kColumns).has_value());
  askedForB.set_value();
  PanelOf(previewer, "C:\\B.BMP");
  EXPECT_EQ(previewer.PanelsMade(), 1u);
  EXPECT_FALSE(previewer.Panel({"C:\\A.BMP", {}}, kColumns).has_value());
}

TEST_F(PreviewerTest, AFileDosCannotFindGetsTheNoticeAndTheDosError) {
  BitmapPreviewer previewer(
      [this](const platform::BesideFile& file) { return HostFileOf(file.dosPath); });
  EXPECT_EQ(PanelOf(previewer, "C:\\GONE.BMP").lines,
            (std::vector<std::string>{zvsetbmp::kNotABitmap, "File not found"}));
}

// What the worker meets instead of a panel reaches the caller, to end the
// run with its report.
TEST_F(PreviewerTest, WhatTheWorkerMeetsInsteadOfAPanelIsThrownOnTheCallersThread) {
  BitmapPreviewer previewer([](const platform::BesideFile&) -> UniqueFd {
    throw std::runtime_error("the host gave out");
  });
  EXPECT_FALSE(previewer.Panel({"C:\\A.BMP", {}}, kColumns).has_value());
  pollfd wake{previewer.WakeFd(), POLLIN, 0};
  ASSERT_EQ(poll(&wake, 1, kWakeLimitMilliseconds), 1);
  EXPECT_THROW(previewer.TakeWake(), std::runtime_error);
}

// The files of drive C: found as the program finds them, through a DOS layer
// of the previewer's own, by their DOS paths or where the scan found them;
// act runs right before IMAGE.BMP is opened.
class PreviewOfDosFilesTest : public PreviewerTest {
 protected:
  PreviewOfDosFilesTest() {
    drives_.MakeFile('C', "PICS/IMAGE.BMP",
                     MakeBitmap(PatternPicture(8, 8, 16), {4, false, false, BitmapHeader::Info}));
    std::filesystem::create_directory(Outside());
    std::ofstream(Outside() / "IMAGE.BMP", std::ios::binary)
        << MakeBitmap(PatternPicture(4, 4, 256), {24, false, false, BitmapHeader::Info});
    dos_ = drives_.DosReadingInTurn([this](std::string_view hostName) {
      opened_.emplace_back(hostName);
      if (hostName == "IMAGE.BMP" && act_) {
        std::exchange(act_, nullptr)();
      }
    });
    dos_->ChangeDirectory("\\PICS");
    scanned_.directory =
        std::make_shared<const platform::FoundDirectory>(dos_->CurrentFoundDirectory().value());
    scanned_.hostName = "IMAGE.BMP";
    dos_->ChangeDirectory("\\");
    opened_.clear();
  }

  std::filesystem::path Image() const { return drives_.Drive('C') / "PICS" / "IMAGE.BMP"; }
  std::filesystem::path Outside() const { return drives_.Root() / "OUTSIDE"; }
  // PICS moves off the drive and a link to a directory outside it takes its place.
  void SwapPicsForALink() const {
    std::filesystem::rename(drives_.Drive('C') / "PICS", drives_.Root() / "MOVED");
    std::filesystem::create_directory_symlink(Outside(), drives_.Drive('C') / "PICS");
  }

  // The panel's lines, the file found by its DOS path or where it was
  // scanned; a reader still blocked on a FIFO is let go at the end.
  std::vector<std::string> LinesOf(const std::string& dosPath, bool whereScanned) {
    std::vector<std::string> lines;
    {
      BitmapPreviewer previewer([this](const platform::BesideFile& file) {
        return dos_->OpenToRead(file.dosPath, file.found);
      });
      lines = PanelOf(previewer, dosPath, whereScanned ? scanned_ : platform::FoundFile{}).lines;
      if (const UniqueFd writer(open(Image().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
          writer && lines.empty()) {
        ADD_FAILURE() << "the preview blocked on a FIFO";
      }
    }
    return lines;
  }

  std::function<void()> act_;
  std::vector<std::string> opened_;  // the host names opened to be read
  std::unique_ptr<platform::DosFiles> dos_;
  platform::FoundFile scanned_;  // IMAGE.BMP as the scan found it
};

// Where the scan found the file, nothing on the way is opened to be read;
// by its DOS path the directory is read again.
TEST_F(PreviewOfDosFilesTest, TheFileIsOpenedWhereTheScanFoundIt) {
  for (const bool whereScanned : {true, false}) {
    SCOPED_TRACE(whereScanned ? "where scanned" : "by its DOS path");
    opened_.clear();
    EXPECT_EQ(LinesOf("C:\\PICS\\IMAGE.BMP", whereScanned).front(), "8 x 8 pixels");
    const std::vector<std::string> walked = {"PICS", "IMAGE.BMP"};
    EXPECT_EQ(opened_, whereScanned ? std::vector<std::string>{"IMAGE.BMP"} : walked);
  }
}

// Swapped in right before the open, found by its DOS path or where it was
// scanned: the file is not read, nor does its open wait for a writer, and a
// link is not followed off the drive.
TEST_F(PreviewOfDosFilesTest, WhatIsNoRegularFileIsRefusedWithoutBlocking) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> swapIn;
    std::string reason;
  };
  const std::string kOffTheDrive = "Path/File access error";
  const std::vector<Case> cases = {
      {"FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       zvsetbmp::kNotARegularFile},
      {"link to a FIFO on the drive",
       [](const std::filesystem::path& at) {
         ASSERT_EQ(mkfifo((at.parent_path() / "PIPE").c_str(), 0600), 0);
         std::filesystem::create_symlink("../PICS/PIPE", at);
       },
       zvsetbmp::kNotARegularFile},
      {"link to a character device",
       [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/null", at); },
       kOffTheDrive},
      {"link to a directory",
       [](const std::filesystem::path& at) { std::filesystem::create_directory_symlink("/", at); },
       kOffTheDrive},
      {"link up and out of the drive",
       [](const std::filesystem::path& at) {
         std::filesystem::create_symlink("../../OUTSIDE/IMAGE.BMP", at);
       },
       kOffTheDrive},
  };
  for (const bool whereScanned : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (whereScanned ? ", where scanned" : ""));
      act_ = [&] {
        std::filesystem::remove(Image());
        c.swapIn(Image());
      };
      EXPECT_EQ(LinesOf("C:\\PICS\\IMAGE.BMP", whereScanned),
                (std::vector<std::string>{zvsetbmp::kNotABitmap, c.reason}));
      std::filesystem::remove(Image());
      std::filesystem::remove(Image().parent_path() / "PIPE");
      drives_.MakeFile('C', "PICS/IMAGE.BMP");
    }
  }
}

// Nothing outside the drive is read through a directory swapped for a link:
// after the scan neither the walk nor the way to where the scan found the
// file takes the link, and once either is through the directory, the file
// found there is read.
TEST_F(PreviewOfDosFilesTest, ADirectorySwappedForALinkLeadsNowhereOutsideTheDrive) {
  struct Case {
    const char* name;
    bool whileOpening;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"before the lookup", false, {zvsetbmp::kNotABitmap, "Path not found"}},
      {"while the file is opened", true, {"8 x 8 pixels", "4 bits per pixel"}},
  };
  for (const bool whereScanned : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (whereScanned ? ", where scanned" : ""));
      if (c.whileOpening) {
        act_ = [this] { SwapPicsForALink(); };
      } else {
        SwapPicsForALink();
      }
      auto lines = LinesOf("C:\\PICS\\IMAGE.BMP", whereScanned);
      lines.resize(std::min<std::size_t>(lines.size(), 2));  // the facts after the size left out
      EXPECT_EQ(lines, c.lines);
      std::filesystem::remove(drives_.Drive('C') / "PICS");
      std::filesystem::rename(drives_.Root() / "MOVED", drives_.Drive('C') / "PICS");
    }
  }
}

}  // namespace

#include "zvsetbmp/preview/previewer.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <future>
#include <stdexcept>
#include <string>

#include "platform/dos/doserror.h"
#include "tests/bitmapmaker.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/preview/previewpanel.h"

namespace {

using testing_support::BitmapHeader;
using testing_support::MakeBitmap;
using testing_support::PatternPicture;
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

  std::filesystem::path HostFileOf(const std::string& dosPath) {
    if (dosPath == "C:\\GONE.BMP") {
      throw platform::DosError(platform::DosErrorCode::kFileNotFound, dosPath);
    }
    return drives_.Drive('C') / dosPath.substr(3);
  }

  // Asks until the panel is there, waiting for the wake between asks.
  platform::BesidePanel PanelOf(BitmapPreviewer& previewer, const std::string& dosPath) {
    for (;;) {
      if (auto panel = previewer.Panel(dosPath, kColumns)) {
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
  BitmapPreviewer previewer([this](const std::string& path) { return HostFileOf(path); });
  const auto panel = PanelOf(previewer, "C:\\A.BMP");
  EXPECT_EQ(panel.lines.front(), "8 x 8 pixels");
  EXPECT_EQ(panel.picture.size(), 16u) << "8 pixels enlarged to 31 a side, 16 rows of half blocks";
  EXPECT_EQ(previewer.PanelsMade(), 1u);
  ASSERT_TRUE(previewer.Panel("C:\\A.BMP", kColumns).has_value()) << "kept";
  EXPECT_EQ(previewer.PanelsMade(), 1u);
}

TEST_F(PreviewerTest, KeepsTheLastFewPanelsOnly) {
  BitmapPreviewer previewer([this](const std::string& path) { return HostFileOf(path); });
  const std::string names = "ABCDEFGHI";
  static_assert(BitmapPreviewer::kKeptPanels == 8);
  for (const char name : names) {
    PanelOf(previewer, std::string("C:\\") + name + ".BMP");
  }
  EXPECT_EQ(previewer.PanelsMade(), 9u);
  EXPECT_TRUE(previewer.Panel("C:\\B.BMP", kColumns).has_value());
  EXPECT_FALSE(previewer.Panel("C:\\A.BMP", kColumns).has_value()) << "the oldest went";
  PanelOf(previewer, "C:\\A.BMP");
  EXPECT_EQ(previewer.PanelsMade(), 10u);
}

// A's file is found only once B has been asked for: by then A is no longer
// wanted, and only B's panel is made.
TEST_F(PreviewerTest, DropsAPanelNoLongerWanted) {
  std::promise<void> askedForB;
  std::shared_future<void> bAsked = askedForB.get_future().share();
  BitmapPreviewer previewer([&](const std::string& path) {
    if (path == "C:\\A.BMP") {
      bAsked.wait();
    }
    return HostFileOf(path);
  });
  EXPECT_FALSE(previewer.Panel("C:\\A.BMP", kColumns).has_value());
  EXPECT_FALSE(previewer.Panel("C:\\B.BMP", kColumns).has_value());
  askedForB.set_value();
  PanelOf(previewer, "C:\\B.BMP");
  EXPECT_EQ(previewer.PanelsMade(), 1u);
  EXPECT_FALSE(previewer.Panel("C:\\A.BMP", kColumns).has_value());
}

TEST_F(PreviewerTest, AFileDosCannotFindGetsTheNoticeAndTheDosError) {
  BitmapPreviewer previewer([this](const std::string& path) { return HostFileOf(path); });
  EXPECT_EQ(PanelOf(previewer, "C:\\GONE.BMP").lines,
            (std::vector<std::string>{zvsetbmp::kNotABitmap, "File not found"}));
}

// What the worker meets instead of a panel reaches the caller, to end the
// run with its report.
TEST_F(PreviewerTest, WhatTheWorkerMeetsInsteadOfAPanelIsThrownOnTheCallersThread) {
  BitmapPreviewer previewer([](const std::string&) -> std::filesystem::path {
    throw std::runtime_error("the host gave out");
  });
  EXPECT_FALSE(previewer.Panel("C:\\A.BMP", kColumns).has_value());
  pollfd wake{previewer.WakeFd(), POLLIN, 0};
  ASSERT_EQ(poll(&wake, 1, kWakeLimitMilliseconds), 1);
  EXPECT_THROW(previewer.TakeWake(), std::runtime_error);
}

}  // namespace

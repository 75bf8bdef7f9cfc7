#include "zvsetbmp/preview/bitmapdecode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "demo/bitmapmaker.h"
#include "platform/system/uniquefd.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/preview/previewpanel.h"

namespace {

using demo::BitmapHeader;
using demo::BitmapLayout;
using demo::MakeBitmap;
using demo::PatternPicture;
using demo::Picture;
using platform::UniqueFd;
using zvsetbmp::BitmapPreview;
using zvsetbmp::DecodeBitmap;
using zvsetbmp::PixelSize;

const auto kAlwaysWanted = [] { return true; };

UniqueFd OpenToRead(const std::filesystem::path& file) {
  return UniqueFd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

class BitmapDecodeTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& bytes) {
    return drives_.MakeFile('C', "PICTURE.BMP", bytes);
  }
  BitmapPreview Decode(const std::string& bytes, PixelSize box) {
    const UniqueFd file = OpenToRead(Write(bytes));
    EXPECT_TRUE(file);
    const auto preview = DecodeBitmap(file.Get(), box, kAlwaysWanted);
    EXPECT_TRUE(preview.has_value());
    return preview.value_or(BitmapPreview{});
  }

  testing_support::TempDrives drives_;
};

void ExpectPicture(const zvsetbmp::PixelImage& image, const Picture& picture) {
  ASSERT_EQ(image.width, picture.width);
  ASSERT_EQ(image.height, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      ASSERT_EQ(image.At(x, y), picture.At(x, y)) << "pixel " << x << "," << y;
    }
  }
}

struct LayoutCase {
  const char* name;
  BitmapLayout layout;
};

// Every kind of bitmap that Windows 3.x wallpapers come as, and the later headers.
const std::vector<LayoutCase> kLayouts = {
    {"Core1", {1, false, false, BitmapHeader::Core}},
    {"Core4", {4, false, false, BitmapHeader::Core}},
    {"Core8", {8, false, false, BitmapHeader::Core}},
    {"Core24", {24, false, false, BitmapHeader::Core}},
    {"Info1", {1, false, false, BitmapHeader::Info}},
    {"Info4", {4, false, false, BitmapHeader::Info}},
    {"Info8", {8, false, false, BitmapHeader::Info}},
    {"Info24", {24, false, false, BitmapHeader::Info}},
    {"Info1TopDown", {1, false, true, BitmapHeader::Info}},
    {"Info4TopDown", {4, false, true, BitmapHeader::Info}},
    {"Info8TopDown", {8, false, true, BitmapHeader::Info}},
    {"Info24TopDown", {24, false, true, BitmapHeader::Info}},
    {"InfoRle4", {4, true, false, BitmapHeader::Info}},
    {"InfoRle8", {8, true, false, BitmapHeader::Info}},
    {"V4Rle8", {8, true, false, BitmapHeader::V4}},
    {"V4TopDown24", {24, false, true, BitmapHeader::V4}},
    {"V5Rle4", {4, true, false, BitmapHeader::V5}},
    {"V5Eight", {8, false, false, BitmapHeader::V5}},
};

class BitmapLayoutTest : public BitmapDecodeTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

// An odd width puts the rows' ends inside bytes and nibbles; the box is the
// picture's own size, so every pixel must come out as it went in, and in
// the panel as the half blocks of its place.
TEST_P(BitmapLayoutTest, ReadsEveryPixelInItsPlace) {
  const BitmapLayout layout = GetParam().layout;
  const Picture picture = PatternPicture(13, 6, layout.bits == 24 ? 256 : 1 << layout.bits);
  const std::string bytes = MakeBitmap(picture, layout);
  const BitmapPreview preview = Decode(bytes, {13, 6});
  ASSERT_EQ(preview.failure, "");
  EXPECT_FALSE(preview.tooLarge);
  EXPECT_EQ(preview.width, 13);
  EXPECT_EQ(preview.height, 6);
  EXPECT_EQ(preview.bits, layout.bits);
  EXPECT_EQ(preview.fileSize, bytes.size());
  ExpectPicture(preview.picture, picture);

  const auto panel = zvsetbmp::PreviewPanel(OpenToRead(Write(bytes)).Get(), 13, kAlwaysWanted);
  ASSERT_TRUE(panel.has_value());
  ASSERT_EQ(panel->picture.size(), 3u);
  for (int y = 0; y < 6; y += 2) {
    for (int x = 0; x < 13; ++x) {
      const platform::HalfBlock block =
          panel->picture[static_cast<std::size_t>(y / 2)][static_cast<std::size_t>(x)];
      EXPECT_EQ(block.upper, picture.At(x, y)) << x << "," << y;
      EXPECT_EQ(block.lower, picture.At(x, y + 1)) << x << "," << y + 1;
    }
  }
}

// A picture of one colour keeps it exactly, enlarged or reduced, whatever
// the kind of bitmap (RLE ones are read with an alpha channel for the pixels
// their deltas skip).
TEST_P(BitmapLayoutTest, OneColourStaysExactWhenScaled) {
  const BitmapLayout layout = GetParam().layout;
  const platform::Rgb colour{35, 216, 93};
  Picture picture;
  picture.width = 8;
  picture.height = 6;
  picture.palette = {colour, {1, 2, 3}};
  picture.indices.assign(48, 0);
  const std::string bytes = MakeBitmap(picture, layout);
  for (const PixelSize box : {PixelSize{40, 30}, PixelSize{4, 3}}) {
    const BitmapPreview preview = Decode(bytes, box);
    ASSERT_EQ(preview.failure, "");
    ASSERT_EQ(preview.picture.width, box.width);
    for (const platform::Rgb& pixel : preview.picture.pixels) {
      ASSERT_EQ(pixel, colour) << box.width << "x" << box.height << ": " << int{pixel.red} << ","
                               << int{pixel.green} << "," << int{pixel.blue};
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FitInsideTest, KeepsTheAspectRatioWithinTheBox) {
  struct Case {
    PixelSize image;
    PixelSize box;
    PixelSize fitted;
  };
  const std::vector<Case> cases = {
      {{640, 480}, {31, 42}, {31, 23}},   // wide: the width fills the box
      {{1024, 768}, {51, 42}, {51, 38}},  // 38.25 rounds down
      {{100, 1000}, {50, 42}, {4, 42}},   // tall: the height fills it (4.2)
      {{13, 6}, {26, 42}, {26, 12}},      // enlarged twice
      {{1, 1}, {31, 42}, {31, 31}},       // a square stays square
      {{10000, 1}, {31, 42}, {31, 1}},    // never thinner than a pixel
      {{1, 10000}, {31, 42}, {1, 42}},   {{30, 40}, {31, 42}, {31, 41}},  // 41.33
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zvsetbmp::FitInside(c.image, c.box), c.fitted)
        << c.image.width << "x" << c.image.height << " in " << c.box.width << "x" << c.box.height;
  }
}

// Blocks of one colour two pixels square: halving gives each block's colour,
// doubling repeats each pixel in a block of four.
TEST_F(BitmapDecodeTest, ScalesByAveragingDownAndRepeatingUp) {
  const Picture small = PatternPicture(5, 3, 16);
  Picture large = small;
  large.width = 10;
  large.height = 6;
  large.indices.clear();
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      large.indices.push_back(small.indices[static_cast<std::size_t>((y / 2) * 5 + x / 2)]);
    }
  }
  const BitmapLayout layout{24, false, false, BitmapHeader::Info};
  const BitmapPreview halved = Decode(MakeBitmap(large, layout), {5, 40});
  ExpectPicture(halved.picture, small);
  const BitmapPreview doubled = Decode(MakeBitmap(small, layout), {10, 40});
  ExpectPicture(doubled.picture, large);
}

TEST_F(BitmapDecodeTest, PixelsAnRleDeltaSkipsAreBlack) {
  Picture picture = PatternPicture(4, 2, 16);
  // RLE8: the top row in full, then a delta that skips the bottom row's
  // first three pixels (rows are stored from the bottom).
  const std::string pixels =
      std::string("\x00\x02\x03\x00", 4) + "\x01" +
      std::string(1, static_cast<char>(picture.indices[7])) + std::string("\x00\x00", 2) + "\x04" +
      std::string(1, static_cast<char>(picture.indices[0])) + std::string("\x00\x01", 2);
  std::string bytes = MakeBitmap(picture, {8, true, false, BitmapHeader::Info});
  const std::size_t offset = 14 + 40 + 256 * 4;
  bytes = bytes.substr(0, offset) + pixels;
  for (int x = 0; x < 4; ++x) {
    picture.indices[static_cast<std::size_t>(x)] = picture.indices[0];
  }
  const BitmapPreview preview = Decode(bytes, {4, 2});
  ASSERT_EQ(preview.failure, "");
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(preview.picture.At(x, 0), picture.At(0, 0)) << x;
  }
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(preview.picture.At(x, 1), platform::Rgb{}) << x;
  }
  EXPECT_EQ(preview.picture.At(3, 1), picture.At(3, 1));
}

TEST_F(BitmapDecodeTest, SaysWhyAFileIsNoBitmap) {
  const std::string bitmap =
      MakeBitmap(PatternPicture(16, 16, 256), {8, false, false, BitmapHeader::Info});
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;  // empty: any reason the library gives
  };
  const std::vector<Case> cases = {
      {"another format renamed", "\x89PNG\r\n\x1a\n" + std::string(64, '\0'), ""},
      {"text", "BM but then only some words of text, nothing like a header", ""},
      {"empty", "", ""},
      {"cut in the header", bitmap.substr(0, 30), ""},
      {"cut in the palette", bitmap.substr(0, 14 + 40 + 100), ""},
      {"cut in the pixels", bitmap.substr(0, bitmap.size() - 20),
       "Premature end-of-file encountered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BitmapPreview preview = Decode(c.bytes, {31, 42});
    EXPECT_NE(preview.failure, "");
    if (!c.reason.empty()) {
      EXPECT_EQ(preview.failure, c.reason);
    }
    EXPECT_EQ(preview.picture.pixels.size(), 0u);
    EXPECT_EQ(preview.fileSize, c.bytes.size());
  }
}

// What is no regular file is refused without a read, which could block or
// take the user's keys; a descriptor that fstat refuses gives the host's reason.
TEST_F(BitmapDecodeTest, WhatIsNoRegularFileIsRefusedUnread) {
  const auto c = drives_.Drive('C');
  ASSERT_EQ(mkfifo((c / "PIPE.BMP").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", c / "NULL.BMP");
  std::filesystem::create_directory(c / "DIR.BMP");
  struct Case {
    const char* name;
    UniqueFd fd;
    std::string reason;
  };
  Case cases[] = {
      {"FIFO", OpenToRead(c / "PIPE.BMP"), zvsetbmp::kNotARegularFile},
      {"character device", OpenToRead("/dev/null"), zvsetbmp::kNotARegularFile},
      {"link to a device", OpenToRead(c / "NULL.BMP"), zvsetbmp::kNotARegularFile},
      {"directory", OpenToRead(c / "DIR.BMP"), zvsetbmp::kNotARegularFile},
      {"no descriptor", UniqueFd(), "Bad file descriptor"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(static_cast<bool>(k.fd), k.reason == zvsetbmp::kNotARegularFile);
    const auto preview = DecodeBitmap(k.fd.Get(), {31, 42}, kAlwaysWanted);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->failure, k.reason);
    EXPECT_EQ(preview->fileSize, 0u);
    EXPECT_EQ(preview->picture.pixels.size(), 0u);
    EXPECT_EQ(zvsetbmp::LayOutPreview(*preview, 31).lines,
              (std::vector<std::string>{zvsetbmp::kNotABitmap, k.reason}));
  }
}

// Ten thousand pixels square: the size is told from the header and the
// pixels are never decoded (nor is the file long enough to hold them).
TEST_F(BitmapDecodeTest, AHugeBitmapIsMeasuredButNotDecoded) {
  std::string bytes = MakeBitmap(PatternPicture(4, 4, 256), {8, false, false, BitmapHeader::Info});
  const std::string tenThousand("\x10\x27\x00\x00", 4);
  bytes.replace(18, 4, tenThousand);
  bytes.replace(22, 4, tenThousand);
  const BitmapPreview preview = Decode(bytes, {31, 42});
  EXPECT_TRUE(preview.tooLarge);
  EXPECT_EQ(preview.failure, "");
  EXPECT_EQ(preview.width, 10000);
  EXPECT_EQ(preview.height, 10000);
  EXPECT_EQ(preview.bits, 8);
  EXPECT_EQ(preview.picture.pixels.size(), 0u);
}

TEST_F(BitmapDecodeTest, ADecodeNoLongerWantedGivesNothing) {
  const auto file =
      drives_.MakeFile('C', "PICTURE.BMP",
                       MakeBitmap(PatternPicture(8, 8, 16), {4, false, false, BitmapHeader::Info}));
  EXPECT_FALSE(DecodeBitmap(OpenToRead(file).Get(), {31, 42}, [] { return false; }).has_value());
}

}  // namespace

/*
 * Checks how a measured bitmap is laid out as a panel of text lines and half-block cells of a
 * given width. The tests fill a BitmapPreview by hand and compare what LayOutPreview returns, so
 * no file is read. Facts are cut at the panel's width, while a failure's text is wrapped at
 * blanks.
 */
#include "zvsetbmp/preview/previewpanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::HalfBlock;
using platform::Rgb;
using zvsetbmp::BitmapPreview;
using zvsetbmp::LayOutPreview;

// A preview with its facts but neither picture nor failure, for the tests to add to.
BitmapPreview Measured(std::uintmax_t fileSize) {
  BitmapPreview preview;
  preview.width = 1024;
  preview.height = 768;
  preview.bits = 8;
  preview.fileSize = fileSize;
  return preview;
}

// Upper pixels above lower ones, two rows to a cell; an odd last row leaves
// the lower halves to the terminal's background.
TEST(PreviewPanelTest, PairsThePixelRowsIntoHalfBlocks) {
  const Rgb a{1, 2, 3};
  const Rgb b{4, 5, 6};
  const Rgb c{7, 8, 9};
  BitmapPreview preview = Measured(10);
  // Two pixels wide and three high, row by row: a b, c a, b c. The first cell pairs a with the c
  // below it, and the third row has nothing below.
  preview.picture = {2, 3, {a, b, c, a, b, c}};
  const auto panel = LayOutPreview(preview, 31);
  const std::vector<std::vector<HalfBlock>> expected = {{{a, c}, {b, a}},
                                                        {{b, std::nullopt}, {c, std::nullopt}}};
  EXPECT_EQ(panel.picture, expected);
}

TEST(PreviewPanelTest, TellsTheSizeTheDepthAndTheFileSize) {
  struct Case {
    std::uintmax_t fileSize;
    const char* line;
  };
  // 999 and 1000 lie on either side of the first comma, and 1234567 needs two.
  for (const Case& c : std::vector<Case>{{999, "999 bytes"},
                                         {1000, "1,000 bytes"},
                                         {787510, "787,510 bytes"},
                                         {1234567, "1,234,567 bytes"}}) {
    const auto panel = LayOutPreview(Measured(c.fileSize), 31);
    EXPECT_EQ(panel.lines,
              (std::vector<std::string>{"1024 x 768 pixels", "8 bits per pixel", c.line}));
  }
  EXPECT_EQ(LayOutPreview(Measured(787510), 10).lines,
            (std::vector<std::string>{"1024 x 768", "8 bits per", "787,510 by"}))
      << "cut to the panel's width";
}

// The notice comes before the facts, which are still told in full.
TEST(PreviewPanelTest, AHugeBitmapGetsItsFactsAndNoPicture) {
  BitmapPreview preview = Measured(300);
  preview.width = 10000;
  preview.height = 10000;
  preview.tooLarge = true;
  const auto panel = LayOutPreview(preview, 31);
  EXPECT_TRUE(panel.picture.empty());
  EXPECT_EQ(panel.lines, (std::vector<std::string>{"Too large to preview", "10000 x 10000 pixels",
                                                   "8 bits per pixel", "300 bytes"}));
}

// At 31 columns the reason just fits, being 31 characters long. At 20 "Not a bitmap Windows" fills
// the line exactly and the rest moves to the next.
TEST(PreviewPanelTest, AFileThatIsNoBitmapGetsTheNoticeAndTheReasonInLines) {
  BitmapPreview preview;
  preview.failure = "BMP image has bogus header data";
  EXPECT_EQ(LayOutPreview(preview, 31).lines,
            (std::vector<std::string>{"Not a bitmap Windows can show",
                                      "BMP image has bogus header data"}));
  EXPECT_EQ(LayOutPreview(preview, 20).lines,
            (std::vector<std::string>{"Not a bitmap Windows", "can show", "BMP image has bogus",
                                      "header data"}));
  // Of the 45 characters 31 are kept; the other 14 are dropped, not carried to another line.
  preview.failure = std::string(45, 'x');
  EXPECT_EQ(LayOutPreview(preview, 31).lines,
            (std::vector<std::string>{"Not a bitmap Windows can show", std::string(31, 'x')}))
      << "a word longer than the panel is cut";
  EXPECT_TRUE(LayOutPreview(preview, 31).picture.empty());
}

}  // namespace

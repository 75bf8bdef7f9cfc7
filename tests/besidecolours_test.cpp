#include "platform/terminal/besidecolours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/palette256.h"

namespace {

using platform::BesideColours;
using platform::ColourDepth;

// A picture in the colours the DOS screen has, where they are 256 or more
// and the locale speaks UTF-8; else one line says why there is none.
TEST(BesideColoursTest, PictureAsTheColoursAllowElseOneLineWhy) {
  struct Case {
    ColourDepth depth;
    bool utf8;
    BesideColours expected;
    std::string why;
  };
  const std::vector<Case> cases = {
      {ColourDepth::TrueColour, true, BesideColours::TrueColour, ""},
      {ColourDepth::Palette256, true, BesideColours::Palette256, ""},
      {ColourDepth::Sixteen, true, BesideColours::None, "No picture in the terminal's 16 colours"},
      {ColourDepth::Eight, true, BesideColours::None, "No picture in the terminal's 8 colours"},
      {ColourDepth::TrueColour, false, BesideColours::None, "No picture: the locale is not UTF-8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ChooseBesideColours(c.depth, c.utf8), c.expected)
        << static_cast<int>(c.depth) << " " << c.utf8;
    EXPECT_EQ(platform::WhyNoPicture(c.depth, c.utf8), c.why);
  }
}

TEST(BesideColoursTest, NearestOfThe256ColoursCubeOrGrey) {
  struct Case {
    platform::Rgb colour;
    int expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, 16},  // the cube's corners
      {{255, 255, 255}, 231}, {{255, 0, 0}, 196},
      {{95, 135, 175}, 67},                            // 16 + 36 * 1 + 6 * 2 + 3
      {{100, 130, 180}, 67},                           // near it
      {{128, 128, 128}, 244},                          // a grey of the ramp, 8 + 10 * 12
      {{8, 8, 8}, 232},       {{240, 240, 240}, 255},  // the ramp's 238
      {{50, 52, 48}, 236},  // nearer the ramp's 48 than the cube's 0 or 95
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::NearestOf256(c.colour), c.expected)
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
  }
}

}  // namespace

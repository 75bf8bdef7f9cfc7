#include "platform/terminal/besidecolours.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The colour of a palette entry of the cube (16 + 36 r + 6 g + b) or the
// grey ramp (232 on).
platform::Rgb EntryColour(int entry) {
  static constexpr std::uint8_t kLevels[] = {0, 95, 135, 175, 215, 255};
  if (entry >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (entry - 232));
    return {grey, grey, grey};
  }
  const int cube = entry - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

int CubeGreen(int entry) {
  return EntryColour(entry).green;
}

// Colours the palette holds stay as they are; a green between the cube's
// steps, as in a gradient, comes out right on average over the dither's 4x4
// cells, nearer than the one nearest entry gives it.
TEST(BesideColoursTest, DitheringOnlyWhereItBringsThePictureCloser) {
  for (const platform::Rgb held : {platform::Rgb{255, 0, 0}, platform::Rgb{0, 0, 0},
                                   platform::Rgb{128, 128, 128}, platform::Rgb{95, 135, 175}}) {
    for (int at = 0; at < 16; ++at) {
      EXPECT_EQ(platform::DitheredOf256(held, at % 4, at / 4), platform::NearestOf256(held))
          << int{held.red} << "," << int{held.green} << "," << int{held.blue} << " at " << at;
    }
  }
  for (int green = 100; green <= 240; green += 10) {
    const platform::Rgb colour{0, static_cast<std::uint8_t>(green), 0};
    double sum = 0;
    for (int at = 0; at < 16; ++at) {
      sum += CubeGreen(platform::DitheredOf256(colour, at % 4, at / 4));
    }
    const double dithered = std::abs(sum / 16 - green);
    const double nearest = std::abs(CubeGreen(platform::NearestOf256(colour)) - green);
    EXPECT_LT(dithered, nearest) << "green " << green;
  }
  // A muted colour keeps its hue on average, neither grey nor one entry off
  // ((88, 60, 55) looks nearest to a grey of the ramp).
  for (const platform::Rgb muted :
       {platform::Rgb{150, 110, 100}, platform::Rgb{90, 120, 100}, platform::Rgb{124, 124, 131}}) {
    double red = 0, green = 0, blue = 0;
    for (int at = 0; at < 16; ++at) {
      const platform::Rgb shown = EntryColour(platform::DitheredOf256(muted, at % 4, at / 4));
      red += shown.red / 16.0;
      green += shown.green / 16.0;
      blue += shown.blue / 16.0;
    }
    EXPECT_NEAR(red, muted.red, 6) << int{muted.red} << "," << int{muted.green};
    EXPECT_NEAR(green, muted.green, 6) << int{muted.red} << "," << int{muted.green};
    EXPECT_NEAR(blue, muted.blue, 6) << int{muted.red} << "," << int{muted.green};
  }
}

}  // namespace

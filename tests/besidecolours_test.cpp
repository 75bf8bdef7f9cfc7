#include "platform/terminal/besidecolours.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::BesideColours;

TEST(BesideColoursTest, TrueColourWhereClaimedElse256ColoursElseNone) {
  struct Case {
    const char* colorterm;
    int colours;
    bool utf8;
    BesideColours expected;
  };
  const std::vector<Case> cases = {
      {"truecolor", 256, true, BesideColours::TrueColour},
      {"24bit", 16, true, BesideColours::TrueColour},
      {"truecolor", 256, false, BesideColours::None},  // no half blocks
      {nullptr, 256, true, BesideColours::Palette256},
      {"yes", 256, true, BesideColours::Palette256},
      {nullptr, 16, true, BesideColours::None},
      {"", 88, true, BesideColours::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ChooseBesideColours(c.colorterm, c.colours, c.utf8), c.expected)
        << (c.colorterm ? c.colorterm : "(unset)") << " " << c.colours << " " << c.utf8;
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

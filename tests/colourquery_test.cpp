/*
 * Checks how the terminal's colour depth is settled from its replies and its environment.
 * ReadColourReplies splits the bytes read into the terminal's answers and the user's keys, and
 * ChooseColourDepth weighs an answered depth against terminfo and COLORTERM. WorthAskingColours
 * decides beforehand whether a query is worth sending. The tables use plain strings and need no
 * terminal.
 */
#include "platform/terminal/colourquery.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::ColourDepth;
using platform::ReadColourReplies;

// The answers of each emulator, as they came, and keys typed among them.
TEST(ColourQueryTest, AnswersGiveTheColoursHeldAndLeaveTheKeys) {
  struct Case {
    const char* what;
    std::string bytes;
    bool complete;
    // Empty when the terminal sent its attributes but no usable colour setting, which differs from
    // finding few colours.
    std::optional<ColourDepth> depth;
    std::string typeAhead;
  };
  const std::string xtermAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
  // The attributes reply, ESC [? up to c, marks the end: without it nothing is complete and all
  // the bytes are handed back, even a half-read answer. A background returned as 48:2 with 1, 2, 3
  // means true colour, with or without the empty field; 48;5;16 means a palette entry was kept.
  // The arrow key's ESC [A also begins like a reply, yet must stay among the keys.
  const std::vector<Case> cases = {
      {"xterm 379", "\x1bP1$r0;48:2::1:2:3m\x1b\\" + xtermAttributes, true, ColourDepth::TrueColour,
       ""},
      {"kitty 0.26.5", "\x1bP1$r48:2:1:2:3m\x1b\\\x1b[?62;c", true, ColourDepth::TrueColour, ""},
      {"mlterm 3.9.0 (a palette entry kept)",
       "\x1bP1$r0;48;5;16m\x1b\\\x1b[?63;1;2;3;4;6;7;15;18;22;29c", true, ColourDepth::Palette256,
       ""},
      {"st 0.9, urxvt 9.30, alacritty 0.11.0 (attributes only)", "\x1b[?6c", true, std::nullopt,
       ""},
      {"a setting not held", "\x1bP0$r\x1b\\\x1b[?1;2c", true, std::nullopt, ""},
      {"keys typed before and between the answers",
       "a\x1b[A\x1bP1$r0;48:2::1:2:3m\x1b\\\r" + xtermAttributes + "q", true,
       ColourDepth::TrueColour, "a\x1b[A\rq"},
      {"answers still coming", "x\x1bP1$r0;48:2::1", false, std::nullopt, "x\x1bP1$r0;48:2::1"},
      {"no answer", "", false, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const platform::ColourReplies replies = ReadColourReplies(c.bytes);
    EXPECT_EQ(replies.complete, c.complete) << c.what;
    EXPECT_EQ(replies.depth, c.depth) << c.what;
    EXPECT_EQ(replies.typeAhead, c.typeAhead) << c.what;
  }
}

TEST(ColourQueryTest, TheScreenTakesTheMostColoursFound) {
  struct Case {
    ColourDepth terminfo;
    // Null stands for an unset variable.
    const char* colorterm;
    std::optional<ColourDepth> answered;
    ColourDepth expected;
  };
  // A source can raise the depth but not lower it, and an unknown word such as "yes" adds nothing.
  const std::vector<Case> cases = {
      {ColourDepth::Palette256, "truecolor", std::nullopt, ColourDepth::TrueColour},
      {ColourDepth::Sixteen, "24bit", std::nullopt, ColourDepth::TrueColour},
      {ColourDepth::Eight, nullptr, ColourDepth::TrueColour, ColourDepth::TrueColour},
      {ColourDepth::Eight, nullptr, ColourDepth::Palette256, ColourDepth::Palette256},
      {ColourDepth::Palette256, "yes", std::nullopt, ColourDepth::Palette256},
      {ColourDepth::Palette256, nullptr, ColourDepth::Palette256, ColourDepth::Palette256},
      {ColourDepth::Sixteen, nullptr, std::nullopt, ColourDepth::Sixteen},
      {ColourDepth::Eight, "truecolor", ColourDepth::TrueColour, ColourDepth::TrueColour},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ChooseColourDepth(c.terminfo, c.colorterm, c.answered), c.expected)
        << static_cast<int>(c.terminfo) << " " << (c.colorterm ? c.colorterm : "(unset)");
  }
  // Once COLORTERM says truecolor, no answer could raise the depth further.
  EXPECT_TRUE(platform::WorthAskingColours("xterm", nullptr));
  EXPECT_FALSE(platform::WorthAskingColours("xterm", "truecolor"));
  EXPECT_FALSE(platform::WorthAskingColours("linux", nullptr));
}

}  // namespace

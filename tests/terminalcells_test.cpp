/*
 * Checks the tables that turn DOS character codes, colours and strings into what a terminal can
 * show.
 */
#include "platform/terminal/terminalcells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::AsciiGlyphFor;

TEST(TerminalCellsTest, EveryCodeHasAPrintableAsciiForm) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code) {
    const char ascii = AsciiGlyphFor(static_cast<std::uint8_t>(code)).ascii;
    EXPECT_TRUE(ascii >= ' ' && ascii <= '~') << "code " << code;
  }
}

TEST(TerminalCellsTest, FramesAndTickHaveTheirNearestForms) {
  struct Case {
    std::uint8_t code;
    char lineDrawing;
    char ascii;
  };
  const std::vector<Case> cases = {
      // The double frames as the line-drawing set's single ones.
      {201, 'l', '+'}, {205, 'q', '='}, {187, 'k', '+'}, {186, 'x', '|'},
      {200, 'm', '+'}, {188, 'j', '+'}, {206, 'n', '+'}, {251, 0, 'v'},
      {196, 'q', '-'}, {179, 'x', '|'}, {218, 'l', '+'}, {217, 'j', '+'},
      {219, '0', '#'}, {'A', 0, 'A'},   {0, 0, ' '},     {255, 0, ' '},
  };
  for (const Case& c : cases) {
    const platform::AsciiGlyph glyph = AsciiGlyphFor(c.code);
    // Without int the code would be printed as a character.
    EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << "code " << int{c.code};
    EXPECT_EQ(glyph.ascii, c.ascii) << "code " << int{c.code};
  }
}

TEST(TerminalCellsTest, DosColoursMapOntoAnsiHues) {
  // DOS and ANSI swap the bits for red and blue, so 1 becomes 4 and 3 becomes 6. The bright bit,
  // 8, is dropped: 9 gives 4, like 1.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1},
                                                  {5, 5}, {6, 3}, {7, 7}, {9, 4}, {15, 7}};
  for (const auto& [dos, ansi] : cases) {
    EXPECT_EQ(platform::AnsiColour(dos), ansi) << "DOS colour " << dos;
  }
}

TEST(TerminalCellsTest, TextIsShownAsUtf8OrAscii) {
  // 0xC9 and 0x81 are CP437 codes.
  EXPECT_EQ(platform::TerminalText("C:\\\xC9\x81", true), "C:\\╔ü");
  EXPECT_EQ(platform::TerminalText("C:\\\xC9\x81", false), "C:\\+u");
}

}  // namespace

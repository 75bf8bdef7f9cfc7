#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The ANSI (and curses) number 0-7 of a DOS colour's base hue: DOS counts
// blue as 1 and red as 4, ANSI the other way round. Bright colours 8-15 give
// the number of their base hue.
int AnsiColour(int dosColour);

// How a CP437 code is drawn where the terminal cannot show Unicode: the VT100
// line-drawing character that curses maps onto its line-drawing set (0 when
// there is none), and the nearest printable ASCII character.
struct AsciiGlyph {
  char lineDrawing = 0;
  char ascii = '?';
};
AsciiGlyph AsciiGlyphFor(std::uint8_t code);

// A terminal's line-drawing set as its terminfo names it: what selects it
// and leaves it (smacs, rmacs), and its acsc pairs of a VT100 line-drawing
// character and the character the terminal takes for it.
struct LineDrawingSet {
  std::string start;
  std::string end;
  std::string pairs;

  // The terminal's character for a VT100 line-drawing one; 0 where it has
  // none.
  char Map(char vt100) const;
};

// The CP437 code a cell shows for the code it holds: NUL as a blank.
constexpr std::uint8_t ShownCode(std::uint8_t code) {
  return code == 0 ? static_cast<std::uint8_t>(' ') : code;
}

// Writes CP437 codes as the terminal shows them: UTF-8, or without it the
// terminal's line-drawing set where it has the character and ASCII else,
// the set selected and left as the codes need.
class GlyphWriter {
 public:
  GlyphWriter(bool utf8, const LineDrawingSet& lines) : utf8_(utf8), lines_(lines) {}

  void Append(std::string& text, std::uint8_t code);
  // Leaves the line-drawing set where the text is in it.
  void Finish(std::string& text);

 private:
  bool utf8_;
  const LineDrawingSet& lines_;
  bool inLines_ = false;
};

// The Unicode character a cell shows for a CP437 code (NUL as a blank).
char32_t UnicodeGlyphFor(std::uint8_t code);

// CP437 text as the terminal shows it: UTF-8, or the ASCII glyphs.
std::string TerminalText(std::string_view cp437, bool utf8);

}  // namespace platform

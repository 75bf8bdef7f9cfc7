/*
 * Maps CP437 codes to Unicode, ASCII or line-drawing characters, and DOS colours to ANSI numbers.
 * GlyphWriter gets a code's VT100 character from AsciiGlyphFor, has LineDrawingSet turn it into
 * the terminal's own, and falls back on TerminalText where there is none. It remembers whether the
 * set is selected, so one writer's Append calls belong to one stream of text, closed by Finish.
 */
#include "platform/terminal/terminalcells.h"

#include <array>
#include <string_view>

#include "platform/dos/cp437.h"

namespace platform {

namespace {

// Nearest ASCII of CP437 codes 0-31 and 128-255, 32 codes to a line.
constexpr std::string_view kControlAscii = " oo*****ooo?+!!*><|!PS_|^v><L-^v";
// The escape in the middle keeps two question marks and '!' from being read as a trigraph, which
// would shorten the table.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
// AsciiGlyphFor indexes both tables unchecked, so a lost or added character must stop the build.
static_assert(kControlAscii.size() == 32 && kHighAscii.size() == 128);

// CP437 codes that the VT100 line-drawing set can show, with its characters;
// double lines as its single ones.
struct LineDrawing {
  std::uint8_t code;
  char vt100;
};
constexpr std::array<LineDrawing, 63> kLineDrawing = {{
    {4, '`'},   {7, '~'},   {16, '+'},  {17, ','},  {24, '-'},  {25, '.'},  {26, '+'},  {27, ','},
    {30, '-'},  {31, '.'},  {156, '}'}, {176, 'a'}, {177, 'a'}, {178, 'a'}, {179, 'x'}, {180, 'u'},
    {181, 'u'}, {182, 'u'}, {183, 'k'}, {184, 'k'}, {185, 'u'}, {186, 'x'}, {187, 'k'}, {188, 'j'},
    {189, 'j'}, {190, 'j'}, {191, 'k'}, {192, 'm'}, {193, 'v'}, {194, 'w'}, {195, 't'}, {196, 'q'},
    {197, 'n'}, {198, 't'}, {199, 't'}, {200, 'm'}, {201, 'l'}, {202, 'v'}, {203, 'w'}, {204, 't'},
    {205, 'q'}, {206, 'n'}, {207, 'v'}, {208, 'v'}, {209, 'w'}, {210, 'w'}, {211, 'm'}, {212, 'm'},
    {213, 'l'}, {214, 'l'}, {215, 'n'}, {216, 'n'}, {217, 'j'}, {218, 'l'}, {219, '0'}, {227, '{'},
    {241, 'g'}, {242, 'z'}, {243, 'y'}, {248, 'f'}, {249, '~'}, {250, '~'}, {254, '~'},
}};

}  // namespace

int AnsiColour(int dosColour) {
  // Swaps bits 0 and 2 of the hue: 1 gives 4 and 3 gives 6. The mask drops brightness, so 9 gives
  // 4 as well.
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[static_cast<std::size_t>(dosColour & 7)];
}

AsciiGlyph AsciiGlyphFor(std::uint8_t code) {
  AsciiGlyph glyph;
  if (code < 32) {
    glyph.ascii = kControlAscii[code];
  } else if (code < 127) {
    glyph.ascii = static_cast<char>(code);
  } else if (code == 127) {
    glyph.ascii = '^';
  } else {
    glyph.ascii = kHighAscii[code - 128u];
  }
  // Code 196, for example, has '-' from index 68 of the high table and gets 'q' here; a code not
  // listed keeps 0.
  for (const LineDrawing& entry : kLineDrawing) {
    if (entry.code == code) {
      glyph.lineDrawing = entry.vt100;
    }
  }
  return glyph;
}

char LineDrawingSet::Map(char vt100) const {
  if (vt100 == 0 || start.empty()) {
    return 0;
  }
  // Steps by whole pairs, so an odd character at the end is ignored and never read past.
  for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
    if (pairs[at] == vt100) {
      return pairs[at + 1];
    }
  }
  return 0;
}

void GlyphWriter::Append(std::string& text, std::uint8_t code) {
  const char line = utf8_ ? '\0' : lines_.Map(AsciiGlyphFor(code).lineDrawing);
  // The set is switched only when the kind of character changes, so a run of line characters is
  // enclosed by one start and one end.
  if ((line != 0) != inLines_) {
    inLines_ = line != 0;
    text += inLines_ ? lines_.start : lines_.end;
  }
  if (line != 0) {
    text.push_back(line);
  } else {
    text += TerminalText(std::string(1, static_cast<char>(code)), utf8_);
  }
}

void GlyphWriter::Finish(std::string& text) {
  if (inLines_) {
    text += lines_.end;
    inLines_ = false;
  }
}

char32_t UnicodeGlyphFor(std::uint8_t code) {
  return Cp437ToUnicode(ShownCode(code));
}

std::string TerminalText(std::string_view cp437, bool utf8) {
  if (utf8) {
    return Cp437ToUtf8(cp437);
  }
  std::string text;
  for (char c : cp437) {
    text.push_back(AsciiGlyphFor(static_cast<std::uint8_t>(c)).ascii);
  }
  return text;
}

}  // namespace platform

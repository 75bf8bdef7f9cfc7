#include "platform/terminal/terminalcells.h"

#include <array>
#include <string_view>

#include "platform/dos/cp437.h"

namespace platform {

namespace {

// Nearest ASCII of CP437 codes 0-31 and 128-255, 32 codes to a line.
constexpr std::string_view kControlAscii = " oo*****ooo?+!!*><|!PS_|^v><L-^v";
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
static_assert(kControlAscii.size() == 32 && kHighAscii.size() == 128);

// CP437 codes that the VT100 line-drawing set can show, with its characters.
struct LineDrawing {
  std::uint8_t code;
  char vt100;
};
constexpr std::array<LineDrawing, 34> kLineDrawing = {{
    {4, '`'},   {7, '~'},   {16, '+'},  {17, ','},  {24, '-'},  {25, '.'},  {26, '+'},
    {27, ','},  {30, '-'},  {31, '.'},  {156, '}'}, {176, 'a'}, {177, 'a'}, {178, 'a'},
    {179, 'x'}, {180, 'u'}, {191, 'k'}, {192, 'm'}, {193, 'v'}, {194, 'w'}, {195, 't'},
    {196, 'q'}, {197, 'n'}, {217, 'j'}, {218, 'l'}, {219, '0'}, {227, '{'}, {241, 'g'},
    {242, 'z'}, {243, 'y'}, {248, 'f'}, {249, '~'}, {250, '~'}, {254, '~'},
}};

}  // namespace

int AnsiColour(int dosColour) {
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
  for (const LineDrawing& entry : kLineDrawing) {
    if (entry.code == code) {
      glyph.lineDrawing = entry.vt100;
    }
  }
  return glyph;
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

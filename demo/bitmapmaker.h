#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/beside.h"

namespace demo {

using platform::Rgb;

// The headers a bitmap file can carry: OS/2's 12-byte core header, the
// Windows 3.x 40-byte header and the later 108- and 124-byte ones.
enum class BitmapHeader { Core, Info, V4, V5 };

// A small picture as indices into a palette, row 0 at the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> indices;  // width * height, row by row

  const Rgb& At(int x, int y) const {
    return palette[indices[static_cast<std::size_t>(y * width + x)]];
  }
};

// How a picture is written: 1, 4, 8 or 24 bits a pixel; rle packs 4 and 8
// bits as RLE4 and RLE8 (runs and literal stretches both); topDown stores the
// first row first.
struct BitmapLayout {
  int bits = 8;
  bool rle = false;
  bool topDown = false;
  BitmapHeader header = BitmapHeader::Info;
};

// A test picture of distinct colours with runs and varied stretches in every
// row: palette entries up to 2^bits (at most 256) and indices that change
// with x and y, so that a flipped or shifted decode shows.
Picture PatternPicture(int width, int height, int colours);

// The bytes of a .BMP file holding the picture.
std::string MakeBitmap(const Picture& picture, const BitmapLayout& layout);

}  // namespace demo

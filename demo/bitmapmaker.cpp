/*
 * Writes small palette pictures as the bytes of BMP files in several header, depth and compression
 * variants, and makes a test pattern to feed them. The pixel rows are encoded into a string of
 * their own first, since the headers in front of them state their size. Then the file header, the
 * bitmap header, the palette and the pixels are joined in that order. The row writers append to a
 * shared string, so they measure padding from where their own part starts.
 */
#include "demo/bitmapmaker.h"

#include <algorithm>
#include <cstddef>

namespace demo {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kRgbCompression = 0;
constexpr std::uint32_t kRle8Compression = 1;
constexpr std::uint32_t kRle4Compression = 2;
constexpr std::uint32_t kSrgbColourSpace = 0x73524742;  // 'sRGB'
// A count is stored in one byte, so longer runs and literal stretches are split: 300 equal pixels
// become runs of 255 and 45.
constexpr std::size_t kLongestRun = 255;

// BMP fields are little-endian. Writing byte by byte keeps that order on any host: 0x1234 goes out
// as 34 12.
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutByte(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
}

// The size is also the header's first field, by which a reader tells the kinds apart.
std::uint32_t HeaderSize(BitmapHeader header) {
  switch (header) {
    case BitmapHeader::Core:
      return 12;
    case BitmapHeader::Info:
      return 40;
    case BitmapHeader::V4:
      return 108;
    case BitmapHeader::V5:
      return 124;
  }
  return 40;
}

// One row of pixels, uncompressed and padded to four bytes.
void PutPlainRow(std::string& out, const Picture& picture, int y, int bits) {
  const std::size_t start = out.size();
  // 24-bit pixels hold the colours themselves, looked up in the palette and stored blue first; the
  // other depths store palette indices.
  if (bits == 24) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb& colour = picture.At(x, y);
      PutByte(out, colour.blue);
      PutByte(out, colour.green);
      PutByte(out, colour.red);
    }
  } else {
    const int perByte = 8 / bits;
    for (int x = 0; x < picture.width; x += perByte) {
      unsigned byte = 0;
      for (int k = 0; k < perByte; ++k) {
        // Positions past the row's end count as index 0, so a width that does not fill the last
        // byte reads nothing from the next row.
        const unsigned index =
            x + k < picture.width
                ? picture.indices[static_cast<std::size_t>(y * picture.width + x + k)]
                : 0u;
        // The leftmost pixel takes the highest bits: at 4 bits the shifts are 4 and 0, at 1 bit
        // they run from 7 to 0. An index of 2^bits or more would spill into its neighbours.
        byte |= index << (8 - bits * (k + 1));
      }
      PutByte(out, byte);
    }
  }
  // Three 24-bit pixels take 9 bytes and are padded to 12.
  while ((out.size() - start) % 4 != 0) {
    PutByte(out, 0);
  }
}

// One row as RLE8 or RLE4 runs: a run of two or more equal pixels is one
// encoded pair, three or more pixels without such a run go in absolute mode,
// and the row ends with an end-of-line mark.
void PutRleRow(std::string& out, const Picture& picture, int y, int bits) {
  // Works on a copy of the one row, so a run cannot continue into the next.
  const auto first = picture.indices.begin() + y * picture.width;
  const std::vector<std::uint8_t> row(first, first + picture.width);
  const auto runAt = [&row](std::size_t at) {
    std::size_t length = 1;
    while (at + length < row.size() && row[at + length] == row[at] && length < kLongestRun) {
      ++length;
    }
    return length;
  };
  std::size_t x = 0;
  while (x < row.size()) {
    std::size_t run = runAt(x);
    if (run >= 2) {
      PutByte(out, static_cast<unsigned>(run));
      // An RLE4 pair names two alternating pixels, so both halves carry the same index: 5 becomes
      // 0x55.
      PutByte(out, bits == 8 ? row[x] : (row[x] << 4u) | row[x]);
      x += run;
      continue;
    }
    std::size_t literal = 0;
    // Collects pixels up to the next run. The pixel at x starts no run, so literal is at least 1
    // and the outer loop advances.
    while (x + literal < row.size() && runAt(x + literal) < 2 && literal < kLongestRun) {
      ++literal;
    }
    // After a zero byte, the values 0, 1 and 2 are the end-of-line, end-of-bitmap and delta codes,
    // so absolute mode cannot express fewer than three pixels. One or two go as runs of length 1
    // instead.
    if (literal < 3) {
      for (std::size_t k = 0; k < literal; ++k) {
        PutByte(out, 1);
        PutByte(out, bits == 8 ? row[x + k] : static_cast<unsigned>(row[x + k]) << 4u);
      }
    } else {
      PutByte(out, 0);
      PutByte(out, static_cast<unsigned>(literal));
      const std::size_t start = out.size();
      for (std::size_t k = 0; k < literal; k += (bits == 8 ? 1 : 2)) {
        if (bits == 8) {
          PutByte(out, row[x + k]);
        } else {
          const unsigned low = k + 1 < literal ? row[x + k + 1] : 0u;
          PutByte(out, (static_cast<unsigned>(row[x + k]) << 4u) | low);
        }
      }
      // Absolute data must fill an even number of bytes: five RLE4 pixels take 3 bytes and one of
      // padding. The count holds pixels, so it leaves the padding out.
      if ((out.size() - start) % 2 != 0) {
        PutByte(out, 0);
      }
    }
    x += literal;
  }
  PutByte(out, 0);
  PutByte(out, 0);
}

}  // namespace

Picture PatternPicture(int width, int height, int colours) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  for (int k = 0; k < colours; ++k) {
    // Distinct reds (37 is odd), and greens and blues that vary apart from them.
    picture.palette.push_back({static_cast<std::uint8_t>((k * 37 + 11) & 0xFF),
                               static_cast<std::uint8_t>((k * 91 + 200) & 0xFF),
                               static_cast<std::uint8_t>((k * 53 + 70) & 0xFF)});
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A run on the left, varied pixels on the right.
      const int index = x < width / 2 ? y : x * 3 + y * 5;
      // With 16 colours and width 8, row 2 starts with four pixels of index 2 and goes on with 6,
      // 9, 12 and 15. colours must not be zero if there are pixels.
      picture.indices.push_back(static_cast<std::uint8_t>(index % colours));
    }
  }
  return picture;
}

std::string MakeBitmap(const Picture& picture, const BitmapLayout& layout) {
  // At 1 and 24 bits the rle wish is ignored and the rows are written uncompressed.
  const bool rle = layout.rle && (layout.bits == 4 || layout.bits == 8);
  const std::uint32_t headerSize = HeaderSize(layout.header);
  const bool core = layout.header == BitmapHeader::Core;
  const std::uint32_t paletteEntries = layout.bits <= 8 ? 1u << layout.bits : 0u;
  const std::uint32_t paletteSize = paletteEntries * (core ? 3u : 4u);

  std::string pixels;
  for (int row = 0; row < picture.height; ++row) {
    // BMP stores the bottom row first unless the layout is top-down.
    const int y = layout.topDown ? row : picture.height - 1 - row;
    if (rle) {
      PutRleRow(pixels, picture, y, layout.bits);
    } else {
      PutPlainRow(pixels, picture, y, layout.bits);
    }
  }
  if (rle) {
    PutByte(pixels, 0);
    PutByte(pixels, 1);  // end of bitmap
  }

  // With the 40-byte header and 8 bits the pixels start at 14 + 40 + 1024 = 1078; with the core
  // header, whose palette entries are 3 bytes, at 14 + 12 + 768 = 794.
  const std::uint32_t offset = kFileHeaderSize + headerSize + paletteSize;
  std::string out = "BM";
  Put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(out, 0);
  Put32(out, offset);

  Put32(out, headerSize);
  const auto width = static_cast<std::uint32_t>(picture.width);
  // A negative height marks a top-down bitmap; the cast keeps its two's complement bits, so -10 is
  // stored as 0xFFFFFFF6.
  const auto height = static_cast<std::uint32_t>(layout.topDown ? -picture.height : picture.height);
  if (core) {
    // The core header has 16-bit sizes and ends after the bit count: 4 + 4 * 2 = 12 bytes.
    Put16(out, width);
    Put16(out, height);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(layout.bits));
  } else {
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(layout.bits));
    Put32(out, !rle ? kRgbCompression : layout.bits == 8 ? kRle8Compression : kRle4Compression);
    Put32(out, static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 2835);  // 72 dots an inch
    Put32(out, 2835);
    Put32(out, paletteEntries);
    Put32(out, 0);
    // The V4 part adds 16 bytes of masks, 4 of colour space and 48 of zeros to the 40, making 108;
    // V5 adds four more fields for 124. These sums must match HeaderSize, or the pixel offset is
    // wrong.
    if (layout.header == BitmapHeader::V4 || layout.header == BitmapHeader::V5) {
      for (int mask = 0; mask < 4; ++mask) {
        Put32(out, 0);  // the masks count only for bit fields
      }
      Put32(out, kSrgbColourSpace);
      out.append(36 + 12, '\0');  // end points and gammas, unused with sRGB
    }
    if (layout.header == BitmapHeader::V5) {
      Put32(out, 4);  // intent: images
      Put32(out, 0);  // no profile
      Put32(out, 0);
      Put32(out, 0);
    }
  }
  // The table is written in full, with black for entries the picture lacks, because the pixel
  // offset counts 2^bits entries.
  for (std::uint32_t k = 0; k < paletteEntries; ++k) {
    const Rgb colour = k < picture.palette.size() ? picture.palette[k] : Rgb{};
    PutByte(out, colour.blue);
    PutByte(out, colour.green);
    PutByte(out, colour.red);
    if (!core) {
      PutByte(out, 0);
    }
  }
  return out + pixels;
}

}  // namespace demo

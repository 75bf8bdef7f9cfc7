#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/beside.h"

namespace zvsetbmp {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Pixels row by row from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<platform::Rgb> pixels;

  const platform::Rgb& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A bitmap file as its preview shows it.
struct BitmapPreview {
  std::string failure;    // why it is no bitmap Windows can show; empty when it is one
  bool tooLarge = false;  // a bitmap of more pixels than a preview decodes: no picture
  int width = 0;
  int height = 0;
  int bits = 0;  // bits a pixel
  std::uintmax_t fileSize = 0;
  PixelImage picture;  // fitted into the box asked for
};

// The reason given for a file that is no regular file (a FIFO, a device).
inline constexpr const char* kNotARegularFile = "Not a regular file";

// Bitmaps of more pixels than this are not decoded, which bounds the memory
// one preview takes (four bytes a pixel while it is decoded).
inline constexpr std::int64_t kMostPreviewPixels = 4096 * 4096;

// The largest size of the image's aspect ratio that fits in the box, at
// least one pixel each way.
PixelSize FitInside(PixelSize image, PixelSize box);

// Reads the .BMP file open at fd (left open) and scales its picture to fit
// the box, reducing by averaging and enlarging by repeating pixels. Pixels
// that the file leaves out (RLE deltas) are black. Nothing when stillWanted
// turns false while the file is read. Anything but a regular file is
// refused unread.
std::optional<BitmapPreview> DecodeBitmap(int fd, PixelSize box,
                                          const std::function<bool()>& stillWanted);

}  // namespace zvsetbmp

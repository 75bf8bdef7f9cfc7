#pragma once

#include <functional>
#include <optional>

#include "platform/screen/beside.h"
#include "zvsetbmp/preview/bitmapdecode.h"

namespace zvsetbmp {

// The panel beside the image picker is as high as the screen: under the
// picker's three lines (host name, host directory, the count ticked) and a
// blank row, a picture of up to 16 rows of half blocks, a blank row and
// three lines of facts, and a row left for the search line.
inline constexpr int kPanelRows = 25;
inline constexpr int kPictureRows = 16;
inline constexpr const char* kNotABitmap = "Not a bitmap Windows can show";
inline constexpr const char* kTooLarge = "Too large to preview";

// The pixels a picture may take in a panel of the given width.
PixelSize PictureBox(int columns);

// The panel that shows a preview: its picture in half blocks, then the
// width and height, the bits a pixel and the file's size; for a file that
// is no bitmap, the notice and the reason, cut into lines of the panel's
// width.
platform::BesidePanel LayOutPreview(const BitmapPreview& preview, int columns);

// The panel of the bitmap file open at fd at the given width; nothing when
// stillWanted turns false while the file is read.
std::optional<platform::BesidePanel> PreviewPanel(int fd, int columns,
                                                  const std::function<bool()>& stillWanted);

}  // namespace zvsetbmp

/*
 * Turns a decoded bitmap, or the reason there is none, into the lines and half-block picture of a
 * side panel. PreviewPanel has the file decoded to fit PictureBox and hands the result to
 * LayOutPreview, which does no file access and so also serves for a file that could not be opened.
 */
#include "zvsetbmp/preview/previewpanel.h"

#include <string>
#include <vector>

#include "platform/dos/utf8.h"
#include "platform/screen/wordwrap.h"

namespace zvsetbmp {

namespace {

// Puts commas in from the right, so places still to come keep their index: 1234567 gets one at 4,
// then at 1, giving 1,234,567. Three digits start at 0 and get none.
std::string Grouped(std::uintmax_t number) {
  std::string digits = std::to_string(number);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// Each text row takes two pixel rows. With an odd height the last row has no lower pixel: 5 pixel
// rows give 3 text rows.
std::vector<std::vector<platform::HalfBlock>> HalfBlocks(const PixelImage& image) {
  std::vector<std::vector<platform::HalfBlock>> rows;
  for (int y = 0; y < image.height; y += 2) {
    std::vector<platform::HalfBlock>& row = rows.emplace_back();
    for (int x = 0; x < image.width; ++x) {
      platform::HalfBlock block{image.At(x, y), std::nullopt};
      if (y + 1 < image.height) {
        block.lower = image.At(x, y + 1);
      }
      row.push_back(block);
    }
  }
  return rows;
}

}  // namespace

PixelSize PictureBox(int columns) {
  // One column is one pixel wide and a text row two pixels high, so 16 rows hold 32 pixels.
  return {columns, 2 * kPictureRows};
}

platform::BesidePanel LayOutPreview(const BitmapPreview& preview, int columns) {
  const auto width = static_cast<std::size_t>(columns);
  platform::BesidePanel panel;
  if (!preview.failure.empty()) {
    panel.lines = platform::WrapWords(kNotABitmap, width, platform::LongWords::Cut);
    for (std::string& line :
         platform::WrapWords(preview.failure, width, platform::LongWords::Cut)) {
      panel.lines.push_back(std::move(line));
    }
    // A long reason is cut at the panel's height; the min keeps resize from adding blank lines to
    // a short one.
    panel.lines.resize(std::min(panel.lines.size(), static_cast<std::size_t>(kPanelRows)));
    return panel;
  }
  if (preview.tooLarge) {
    panel.lines.emplace_back(kTooLarge);
  }
  panel.picture = HalfBlocks(preview.picture);
  panel.lines.push_back(std::to_string(preview.width) + " x " + std::to_string(preview.height) +
                        " pixels");
  panel.lines.push_back(std::to_string(preview.bits) + " bits per pixel");
  panel.lines.push_back(Grouped(preview.fileSize) + " bytes");
  // Facts are cut to the width, not wrapped, so their number of lines stays fixed.
  for (std::string& line : panel.lines) {
    line = std::string(platform::Utf8Head(line, width));
  }
  return panel;
}

std::optional<platform::BesidePanel> PreviewPanel(int fd, int columns,
                                                  const std::function<bool()>& stillWanted) {
  const auto preview = DecodeBitmap(fd, PictureBox(columns), stillWanted);
  if (!preview) {
    return std::nullopt;
  }
  return LayOutPreview(*preview, columns);
}

}  // namespace zvsetbmp

#include "zvsetbmp/preview/previewpanel.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zvsetbmp {

namespace {

// Characters of UTF-8 text (bytes that do not continue one).
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) {
    count += (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u ? 1 : 0;
  }
  return count;
}

// The first `characters` characters of UTF-8 text.
std::string_view Head(std::string_view text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0u) != 0x80u && seen++ == characters) {
      return text.substr(0, at);
    }
  }
  return text;
}

// Text cut at blanks into lines of at most `width` characters; a word
// longer than that is cut.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    if (!line.empty() && Characters(line) + 1 + Characters(word) <= width) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) {
      lines.push_back(line);
    }
    line = Head(word, width);
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

std::string Grouped(std::uintmax_t number) {
  std::string digits = std::to_string(number);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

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
  return {columns, 2 * kPictureRows};
}

platform::BesidePanel LayOutPreview(const BitmapPreview& preview, int columns) {
  const auto width = static_cast<std::size_t>(columns);
  platform::BesidePanel panel;
  if (!preview.failure.empty()) {
    panel.lines = Wrapped(kNotABitmap, width);
    for (std::string& line : Wrapped(preview.failure, width)) {
      panel.lines.push_back(std::move(line));
    }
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
  for (std::string& line : panel.lines) {
    line = std::string(Head(line, width));
  }
  return panel;
}

std::optional<platform::BesidePanel> PreviewPanel(const std::filesystem::path& file, int columns,
                                                  const std::function<bool()>& stillWanted) {
  const auto preview = DecodeBitmap(file, PictureBox(columns), stillWanted);
  if (!preview) {
    return std::nullopt;
  }
  return LayOutPreview(*preview, columns);
}

}  // namespace zvsetbmp

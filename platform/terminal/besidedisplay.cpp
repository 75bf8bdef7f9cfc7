#include "platform/terminal/besidedisplay.h"

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kHalfBlock = "\xE2\x96\x80";  // U+2580, upper half block
constexpr const char* kSaveCursor =
    "\x1b"
    "7";
constexpr const char* kRestoreCursor =
    "\x1b"
    "8";
constexpr const char* kPlain = "\x1b[0m";
constexpr const char* kClearToEnd = "\x1b[K";
constexpr int kFirstColumn = kScreenColumns + 2;  // after a blank column

std::string ColourCode(const std::optional<Rgb>& colour, bool foreground, BesideColours colours) {
  if (!colour) {
    return foreground ? "39" : "49";
  }
  const std::string lead = foreground ? "38;" : "48;";
  if (colours == BesideColours::TrueColour) {
    return lead + "2;" + std::to_string(colour->red) + ";" + std::to_string(colour->green) + ";" +
           std::to_string(colour->blue);
  }
  return lead + "5;" + std::to_string(NearestOf256(*colour));
}

void AppendPictureRow(std::string& text, const std::vector<HalfBlock>& row, BesideColours colours) {
  std::optional<HalfBlock> previous;
  for (const HalfBlock& block : row) {
    const bool newUpper = !previous || previous->upper != block.upper;
    const bool newLower = !previous || previous->lower != block.lower;
    if (newUpper || newLower) {
      text += "\x1b[";
      if (newUpper) {
        text += ColourCode(block.upper, true, colours);
      }
      if (newUpper && newLower) {
        text += ";";
      }
      if (newLower) {
        text += ColourCode(block.lower, false, colours);
      }
      text += "m";
    }
    text += kHalfBlock;
    previous = block;
  }
  text += kPlain;
}

}  // namespace

std::string BesideText(const BesidePanel* panel, int firstColumn, BesideColours colours) {
  const bool picture =
      panel != nullptr && colours != BesideColours::None && !panel->picture.empty();
  const int pictureRows = picture ? static_cast<int>(panel->picture.size()) : 0;
  const int firstLine = picture ? pictureRows + 2 : 1;
  std::string text = kSaveCursor;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += "\x1b[" + std::to_string(row) + ";" + std::to_string(firstColumn - 1) + "H" + kPlain +
            kClearToEnd + " ";
    if (row <= pictureRows) {
      AppendPictureRow(text, panel->picture[static_cast<std::size_t>(row - 1)], colours);
    } else if (panel != nullptr && row >= firstLine &&
               row - firstLine < static_cast<int>(panel->lines.size())) {
      text += panel->lines[static_cast<std::size_t>(row - firstLine)];
    }
  }
  return text + kPlain + kRestoreCursor;
}

BesideDisplay::BesideDisplay(BesideSource& source, BesideColours colours)
    : source_(source), colours_(colours), cleared_(BesideText(nullptr, kFirstColumn, colours)) {}

std::string_view BesideDisplay::Update(const std::string& dosPath, int terminalColumns,
                                       bool repainted) {
  if (dosPath.empty() || terminalColumns < kScreenColumns + kBesideRoom) {
    const bool wasShown = shown_.has_value();
    shown_.reset();
    if (wasShown) {
      source_.Rest();
    }
    return wasShown && !repainted ? cleared_ : std::string_view();
  }
  const int columns = terminalColumns - kFirstColumn + 1;
  const bool same = shown_ && shown_->dosPath == dosPath && shown_->columns == columns;
  if (same && shown_->ready && !repainted) {
    return {};
  }
  const std::optional<BesidePanel> panel = source_.Panel(dosPath, columns);
  if (same && !panel && !repainted) {
    return {};
  }
  if (!shown_) {
    shown_.emplace();
  }
  shown_->dosPath.assign(dosPath);  // in place: no allocation on the key path
  shown_->columns = columns;
  shown_->ready = panel.has_value();
  if (!panel) {
    return cleared_;
  }
  drawn_ = BesideText(&*panel, kFirstColumn, colours_);
  return drawn_;
}

}  // namespace platform

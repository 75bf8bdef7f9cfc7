#include "platform/terminal/besidedisplay.h"

#include <algorithm>
#include <utility>

#include "platform/terminal/palette256.h"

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
constexpr Rgb kDosBlack{0, 0, 0};
constexpr int kFirstColumn = kScreenColumns + 2;  // after a blank column

// DOS's grey on black, in the colours the pictures are drawn in.
std::string DosPlain(BesideColours colours) {
  const ColourDepth depth = colours == BesideColours::TrueColour   ? ColourDepth::TrueColour
                            : colours == BesideColours::Palette256 ? ColourDepth::Palette256
                                                                   : ColourDepth::Sixteen;
  return SgrFor(LookOf(Cell{}, depth));
}

// The colour of the pixel at (x, y) of the picture; a half without a pixel
// is DOS black.
std::string ColourCode(const std::optional<Rgb>& colour, bool foreground, BesideColours colours,
                       int x, int y) {
  const Rgb shown = colour.value_or(kDosBlack);
  const std::string lead = foreground ? "38;" : "48;";
  if (colours == BesideColours::TrueColour) {
    return lead + "2;" + std::to_string(shown.red) + ";" + std::to_string(shown.green) + ";" +
           std::to_string(shown.blue);
  }
  return lead + "5;" + std::to_string(DitheredOf256(shown, x, y));
}

// The half blocks of picture row `row`, pixel rows 2 row and 2 row + 1.
void AppendPictureRow(std::string& text, const std::vector<HalfBlock>& blocks, int row,
                      BesideColours colours, const std::string& plain) {
  std::string upper, lower;
  for (std::size_t x = 0; x < blocks.size(); ++x) {
    const int column = static_cast<int>(x);
    std::string newUpper = ColourCode(blocks[x].upper, true, colours, column, 2 * row);
    std::string newLower = ColourCode(blocks[x].lower, false, colours, column, 2 * row + 1);
    const bool upperChanged = newUpper != upper;
    const bool lowerChanged = newLower != lower;
    if (upperChanged || lowerChanged) {
      text += "\x1b[";
      if (upperChanged) {
        text += newUpper;
      }
      if (upperChanged && lowerChanged) {
        text += ";";
      }
      if (lowerChanged) {
        text += newLower;
      }
      text += "m";
    }
    text += kHalfBlock;
    upper = std::move(newUpper);
    lower = std::move(newLower);
  }
  text += plain;
}

}  // namespace

std::string BesideText(const BesidePanel* panel, int firstColumn, BesideColours colours,
                       const std::string& whyNoPicture) {
  const bool picture =
      panel != nullptr && colours != BesideColours::None && !panel->picture.empty();
  const int pictureRows = picture ? static_cast<int>(panel->picture.size()) : 0;
  const bool saysWhy =
      panel != nullptr && !panel->picture.empty() && !picture && !whyNoPicture.empty();
  const int firstLine = picture ? pictureRows + 2 : saysWhy ? 2 : 1;
  const std::string plain = DosPlain(colours);
  std::string text = kSaveCursor;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += "\x1b[" + std::to_string(row) + ";" + std::to_string(firstColumn - 1) + "H" + plain +
            kClearToEnd + " ";
    if (row <= pictureRows) {
      AppendPictureRow(text, panel->picture[static_cast<std::size_t>(row - 1)], row - 1, colours,
                       plain);
    } else if (saysWhy && row == 1) {
      text += whyNoPicture;
    } else if (panel != nullptr && row >= firstLine &&
               row - firstLine < static_cast<int>(panel->lines.size())) {
      text += panel->lines[static_cast<std::size_t>(row - firstLine)];
    }
  }
  return text + kPlain + kRestoreCursor;
}

BesideDisplay::BesideDisplay(BesideSource& source, BesideColours colours, std::string whyNoPicture)
    : source_(source),
      colours_(colours),
      whyNoPicture_(std::move(whyNoPicture)),
      cleared_(BesideText(nullptr, kFirstColumn, colours)) {}

std::string_view BesideDisplay::Update(const std::string& dosPath, int terminalColumns,
                                       bool repainted) {
  const bool room = terminalColumns >= kScreenColumns + kBesideRoom;
  if (dosPath.empty() || !room) {
    const bool wasShown = shown_.has_value();
    shown_.reset();
    if (wasShown) {
      source_.Rest();
    }
    // Where a panel can stand, its columns are DOS black on every screen.
    return (wasShown && !repainted) || (room && repainted) ? cleared_ : std::string_view();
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
  drawn_ = BesideText(&*panel, kFirstColumn, colours_, whyNoPicture_);
  return drawn_;
}

}  // namespace platform

#include "platform/terminal/besidedisplay.h"

#include <algorithm>
#include <vector>

#include "platform/screen/utf8.h"
#include "platform/terminal/printabletext.h"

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
  // What each row shows after the blank column: a picture row, or text.
  std::vector<const std::vector<HalfBlock>*> pictureRows(kScreenRows, nullptr);
  std::vector<std::string_view> textRows(kScreenRows);
  if (panel != nullptr) {
    std::size_t row = 0;
    const auto put = [&](std::string_view text) {
      if (row < textRows.size()) {
        textRows[row] = text;
      }
      ++row;
    };
    std::for_each(panel->heading.begin(), panel->heading.end(), put);
    const bool picture = colours != BesideColours::None && !panel->picture.empty();
    if (row > 0 && (picture || !panel->lines.empty())) {
      ++row;
    }
    if (picture) {
      for (const auto& pictureRow : panel->picture) {
        if (row < pictureRows.size()) {
          pictureRows[row] = &pictureRow;
        }
        ++row;
      }
      ++row;
    }
    std::for_each(panel->lines.begin(), panel->lines.end(), put);
    if (panel->footer) {
      pictureRows.back() = nullptr;
      textRows.back() = *panel->footer;
    }
  }
  std::string text = kSaveCursor;
  for (std::size_t row = 0; row < textRows.size(); ++row) {
    text += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(firstColumn - 1) + "H" +
            kPlain + kClearToEnd + " ";
    if (pictureRows[row] != nullptr) {
      AppendPictureRow(text, *pictureRows[row], colours);
    } else {
      text += textRows[row];
    }
  }
  return text + kPlain + kRestoreCursor;
}

BesideDisplay::BesideDisplay(BesideSource& source, BesideColours colours)
    : source_(source), colours_(colours), cleared_(BesideText(nullptr, kFirstColumn, colours)) {}

std::string_view BesideDisplay::Update(const BesideView& view, int terminalColumns,
                                       bool repainted) {
  if (view == BesideView{} || !Fits(terminalColumns)) {
    const bool wasShown = shown_.has_value();
    shown_.reset();
    if (wasShown) {
      source_.Rest();
    }
    return wasShown && !repainted ? cleared_ : std::string_view();
  }
  const int columns = terminalColumns - kFirstColumn + 1;
  const bool same = shown_ && shown_->view == view && shown_->columns == columns;
  if (same && shown_->ready && !repainted) {
    return {};
  }
  std::optional<BesidePanel> panel;
  if (!view.dosPath.empty()) {
    panel = source_.Panel(view.dosPath, columns);
  } else {
    panel.emplace();
  }
  if (same && !panel && !repainted) {
    return {};
  }
  if (!shown_) {
    shown_.emplace();
  }
  shown_->view = view;
  shown_->columns = columns;
  shown_->ready = panel.has_value();
  if (!panel) {
    panel.emplace();  // the lines while the file's panel is made
  }
  panel->heading.clear();
  for (const std::string& line : view.lines) {
    panel->heading.emplace_back(Utf8Head(PrintableText(line), static_cast<std::size_t>(columns)));
  }
  if (view.search) {
    panel->footer =
        std::string(Utf8Head(PrintableText(*view.search), static_cast<std::size_t>(columns)));
  }
  drawn_ = BesideText(&*panel, kFirstColumn, colours_);
  return drawn_;
}

bool BesideDisplay::Fits(int terminalColumns) {
  return terminalColumns >= kScreenColumns + kBesideRoom;
}

}  // namespace platform

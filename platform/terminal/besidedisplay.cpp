#include "platform/terminal/besidedisplay.h"

#include <algorithm>
#include <array>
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

// The terminal text of each row of a picture.
std::vector<std::string> PictureTexts(const std::vector<std::vector<HalfBlock>>& picture,
                                      BesideColours colours) {
  std::vector<std::string> texts;
  if (colours != BesideColours::None) {
    for (const auto& row : picture) {
      AppendPictureRow(texts.emplace_back(), row, colours);
    }
  }
  return texts;
}

// What each row shows after the blank column: the heading, then (after a
// blank row) the file's picture, given as its rows' texts, and after a
// blank row its lines; the footer on the last row.
using RowViews = std::array<std::string_view, kScreenRows>;
RowViews RowContents(const std::vector<std::string>& heading, const BesidePanel* file,
                     const std::vector<std::string>& pictureTexts,
                     const std::optional<std::string>& footer) {
  RowViews rows{};
  std::size_t row = 0;
  const auto put = [&](std::string_view text) {
    if (row < rows.size()) {
      rows[row] = text;
    }
    ++row;
  };
  std::for_each(heading.begin(), heading.end(), put);
  const bool hasLines = file != nullptr && !file->lines.empty();
  if (row > 0 && (!pictureTexts.empty() || hasLines)) {
    ++row;
  }
  std::for_each(pictureTexts.begin(), pictureTexts.end(), put);
  if (!pictureTexts.empty()) {
    ++row;
  }
  if (hasLines) {
    std::for_each(file->lines.begin(), file->lines.end(), put);
  }
  if (footer) {
    rows.back() = *footer;
  }
  return rows;
}

// Text from outside as the panel shows it, cut to its width.
void ShowAs(std::string& shown, std::string_view text, std::size_t width) {
  shown.assign(
      Utf8Head(IsPrintableText(text) ? text : std::string_view(PrintableText(text)), width));
}

// What puts the cursor at the start of a row's cells, plain, clears the
// row from there and draws the blank column.
std::string RowStart(int row, int firstColumn) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(firstColumn - 1) + "H" + kPlain +
         kClearToEnd + " ";
}

}  // namespace

std::string BesideText(const BesidePanel* panel, int firstColumn, BesideColours colours) {
  const std::vector<std::string> pictureTexts =
      panel == nullptr ? std::vector<std::string>() : PictureTexts(panel->picture, colours);
  const RowViews contents = panel == nullptr
                                ? RowViews{}
                                : RowContents(panel->heading, panel, pictureTexts, panel->footer);
  std::string text = kSaveCursor;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += RowStart(row, firstColumn);
    text += contents[static_cast<std::size_t>(row - 1)];
  }
  return text + kPlain + kRestoreCursor;
}

BesideDisplay::BesideDisplay(BesideSource& source, BesideColours colours)
    : source_(source), colours_(colours), cleared_(BesideText(nullptr, kFirstColumn, colours)) {
  for (int row = 1; row <= kScreenRows; ++row) {
    rowStarts_.push_back(RowStart(row, kFirstColumn));
  }
}

std::string_view BesideDisplay::Update(const BesideView& view, int terminalColumns,
                                       bool repainted) {
  if (view == BesideView{} || !Fits(terminalColumns)) {
    const bool wasShown = shown_.has_value();
    shown_.reset();
    filePanel_.reset();
    if (wasShown) {
      source_.Rest();
    }
    return wasShown && !repainted ? cleared_ : std::string_view();
  }
  const int columns = terminalColumns - kFirstColumn + 1;
  const bool sameFile = shown_ && shown_->dosPath == view.dosPath && shown_->columns == columns;
  const bool same = sameFile && shown_->view == view;
  if (same && filePanel_ && !repainted) {
    return {};
  }
  if (!sameFile) {
    filePanel_.reset();
  }
  if (!filePanel_) {
    filePanel_ = view.dosPath.empty() ? BesidePanel{} : source_.Panel(view.dosPath, columns);
    pictureTexts_ =
        filePanel_ ? PictureTexts(filePanel_->picture, colours_) : std::vector<std::string>();
    if (same && !filePanel_ && !repainted) {
      return {};
    }
  }
  const bool whole = repainted || !shown_ || shown_->columns != columns;
  if (!shown_) {
    shown_.emplace();
  }
  shown_->view = view;
  shown_->dosPath.assign(view.dosPath);
  shown_->columns = columns;

  const auto width = static_cast<std::size_t>(columns);
  heading_.resize(view.lines.size());
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    ShowAs(heading_[i], view.lines[i], width);
  }
  if (view.search) {
    ShowAs(footer_.emplace(), *view.search, width);
  } else {
    footer_.reset();
  }
  const RowViews contents =
      RowContents(heading_, filePanel_ ? &*filePanel_ : nullptr, pictureTexts_, footer_);
  drawn_ = kSaveCursor;
  bool changed = false;
  drawnRows_.resize(contents.size());
  for (std::size_t row = 0; row < contents.size(); ++row) {
    if (whole || drawnRows_[row] != contents[row]) {
      drawn_ += rowStarts_[row];
      drawn_ += contents[row];
      drawnRows_[row].assign(contents[row]);
      changed = true;
    }
  }
  if (!changed) {
    return {};
  }
  drawn_ += kPlain;
  drawn_ += kRestoreCursor;
  return drawn_;
}

bool BesideDisplay::Fits(int terminalColumns) {
  return terminalColumns >= kScreenColumns + kBesideRoom;
}

}  // namespace platform

#include "platform/terminal/besidedisplay.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/dos/utf8.h"
#include "platform/terminal/palette256.h"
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

// The terminal text of each row of a picture.
std::vector<std::string> PictureTexts(const std::vector<std::vector<HalfBlock>>& picture,
                                      BesideColours colours) {
  std::vector<std::string> texts;
  if (colours == BesideColours::None) {
    return texts;
  }
  const std::string plain = DosPlain(colours);
  for (std::size_t row = 0; row < picture.size(); ++row) {
    AppendPictureRow(texts.emplace_back(), picture[row], static_cast<int>(row), colours, plain);
  }
  return texts;
}

// Where the file has a picture that the colours cannot show, the line that
// says why; else nothing.
std::string_view WhyNoPictureOf(const BesidePanel* file,
                                const std::vector<std::string>& pictureTexts,
                                const std::string& whyNoPicture) {
  return file != nullptr && !file->picture.empty() && pictureTexts.empty()
             ? std::string_view(whyNoPicture)
             : std::string_view();
}

// What each row shows after the blank column: the heading, then (after a
// blank row) the file's picture, given as its rows' texts, and after a
// blank row its lines (or, where no picture shows, why, then its lines);
// the footer on the last row.
using RowViews = std::array<std::string_view, kScreenRows>;
RowViews RowContents(const std::vector<std::string>& heading, const BesidePanel* file,
                     const std::vector<std::string>& pictureTexts, std::string_view why,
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
  if (row > 0 && (!pictureTexts.empty() || !why.empty() || hasLines)) {
    ++row;
  }
  if (!why.empty()) {
    put(why);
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

// What puts the cursor at the start of a row's cells, on DOS black, clears
// the row from there and draws the blank column.
std::string RowStart(int row, int firstColumn, BesideColours colours) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(firstColumn - 1) + "H" +
         DosPlain(colours) + kClearToEnd + " ";
}

}  // namespace

std::string BesideText(const BesidePanel* panel, int firstColumn, BesideColours colours,
                       const std::string& whyNoPicture) {
  const std::vector<std::string> pictureTexts =
      panel == nullptr ? std::vector<std::string>() : PictureTexts(panel->picture, colours);
  const RowViews contents =
      panel == nullptr
          ? RowViews{}
          : RowContents(panel->heading, panel, pictureTexts,
                        WhyNoPictureOf(panel, pictureTexts, whyNoPicture), panel->footer);
  std::string text = kSaveCursor;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += RowStart(row, firstColumn, colours);
    text += contents[static_cast<std::size_t>(row - 1)];
  }
  return text + kPlain + kRestoreCursor;
}

BesideDisplay::BesideDisplay(BesideSource& source, BesideColours colours, std::string whyNoPicture)
    : source_(source),
      colours_(colours),
      whyNoPicture_(std::move(whyNoPicture)),
      cleared_(BesideText(nullptr, kFirstColumn, colours)) {
  for (int row = 1; row <= kScreenRows; ++row) {
    rowStarts_.push_back(RowStart(row, kFirstColumn, colours));
  }
}

std::string_view BesideDisplay::Update(const BesideView& view, int terminalColumns,
                                       bool repainted) {
  const bool room = Fits(terminalColumns);
  if (view == BesideView{} || !room) {
    const bool wasShown = shown_.has_value();
    shown_.reset();
    filePanel_.reset();
    if (wasShown) {
      source_.Rest();
    }
    // Where a panel can stand, its columns are DOS black on every screen.
    return (wasShown && !repainted) || (room && repainted) ? cleared_ : std::string_view();
  }
  const int columns = terminalColumns - kFirstColumn + 1;
  const bool sameFile = shown_ && shown_->view.file == view.file && shown_->columns == columns;
  const bool same = sameFile && shown_->view == view;
  if (same && filePanel_ && !repainted) {
    return {};
  }
  if (!sameFile) {
    filePanel_.reset();
  }
  if (!filePanel_) {
    filePanel_ = view.file.dosPath.empty() ? BesidePanel{} : source_.Panel(view.file, columns);
    pictureTexts_ =
        filePanel_ ? PictureTexts(filePanel_->picture, colours_) : std::vector<std::string>();
    if (same && !filePanel_ && !repainted) {
      return {};
    }
  }
  const bool whole = repainted || !shown_ || shown_->columns != columns;
  // A line as it was shown last, at this width, is shown as it was.
  const auto width = static_cast<std::size_t>(columns);
  const std::vector<std::string> none;
  const auto& before = shown_ && shown_->columns == columns ? shown_->view.lines : none;
  heading_.resize(view.lines.size());
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    if (i >= before.size() || before[i] != view.lines[i]) {
      ShowAs(heading_[i], view.lines[i], width);
    }
  }
  if (!shown_) {
    shown_.emplace();
  }
  shown_->view = view;
  shown_->columns = columns;

  if (view.search) {
    ShowAs(footer_.emplace(), *view.search, width);
  } else {
    footer_.reset();
  }
  const BesidePanel* file = filePanel_ ? &*filePanel_ : nullptr;
  const RowViews contents = RowContents(
      heading_, file, pictureTexts_, WhyNoPictureOf(file, pictureTexts_, whyNoPicture_), footer_);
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

/*
 * Models an 80x25 text screen in memory and passes keys, tones and display calls on to the objects
 * given at construction. Text goes from PrintText through PutCharacter into cells_, and LineEnd
 * moves to the next row or scrolls the view region. A character in column 80 does not move the
 * cursor on at once: pendingWrap_ holds the wrap back until more is printed or the cursor is
 * placed, so filling the last row does not scroll it early. A display gets to see the screen when
 * Pump or AwaitKey hands it over.
 */
#include "platform/screen/console.h"

#include <algorithm>
#include <utility>

#include "platform/dos/doserror.h"

namespace platform {

namespace {

void Require(bool inRange, const char* what) {
  if (!inRange) {
    RaiseDosError(DosErrorCode::kIllegalFunctionCall, what);
  }
}

}  // namespace

Display& NoDisplay() {
  class Nothing : public Display {
    void Show(const Console& /*console*/) override {}
    void Refresh(const Console& /*console*/) override {}
  };
  static Nothing nothing;
  return nothing;
}

Console::Console(KeySource& keys, ToneSink& tones, Display& display)
    : keys_(keys), tones_(tones), display_(display) {
  for (int row = 1; row <= kScreenRows; ++row) {
    BlankRow(row);
  }
}

Cell Console::Blank() const {
  // Foregrounds 16 to 31 are 0 to 15 blinking, and a background loses its high bit: 20 on 9 gives
  // a blinking 4 on 1.
  return Cell{' ', static_cast<std::uint8_t>(foreground_ & 15),
              static_cast<std::uint8_t>(background_ & 7), foreground_ >= 16};
}

void Console::BlankRow(int row) {
  cells_[static_cast<std::size_t>(row - 1)].fill(Blank());
}

void Console::ClearScreen() {
  for (int row = top_; row <= bottom_; ++row) {
    BlankRow(row);
  }
  // The bottom row is cleared even when it lies outside the view region; other rows outside keep
  // their text.
  BlankRow(kScreenRows);
  row_ = top_;
  column_ = 1;
  pendingWrap_ = false;
  ++revision_;
}

void Console::SetColour(std::optional<int> foreground, std::optional<int> background) {
  Require(!foreground || (*foreground >= 0 && *foreground <= 31), "COLOR");
  Require(!background || (*background >= 0 && *background <= 15), "COLOR");
  if (foreground) {
    foreground_ = *foreground;
  }
  if (background) {
    background_ = *background;
  }
}

void Console::Locate(std::optional<int> row, std::optional<int> column,
                     std::optional<int> visible) {
  Require(!row || (*row >= top_ && *row <= bottom_) || *row == kScreenRows, "LOCATE");
  Require(!column || (*column >= 1 && *column <= kScreenColumns), "LOCATE");
  Require(!visible || *visible == 0 || *visible == 1, "LOCATE");
  if (row || column) {
    // Both are read before the pending wrap is dropped: after a character in column 80 of row 5, a
    // column given alone applies to row 6.
    const int newRow = row.value_or(CursorRow());
    const int newColumn = column.value_or(CursorColumn());
    row_ = newRow;
    column_ = newColumn;
    pendingWrap_ = false;
  }
  if (visible) {
    visible_ = *visible == 1;
  }
  ++revision_;
}

void Console::LineEnd() {
  pendingWrap_ = false;
  column_ = 1;
  // Row 25 scrolls the region too, even from below it: with a region of 1 to 24, row 1 is rotated
  // to row 24 and blanked, and the cursor lands there.
  if (row_ == bottom_ || row_ == kScreenRows) {
    auto first = cells_.begin() + (top_ - 1);
    auto last = cells_.begin() + bottom_;
    std::rotate(first, first + 1, last);
    BlankRow(bottom_);
    row_ = bottom_;
  } else {
    ++row_;
  }
}

void Console::PutCharacter(std::uint8_t code) {
  if (pendingWrap_) {
    LineEnd();
  }
  Cell cell = Blank();
  cell.code = code;
  cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = cell;
  if (column_ == kScreenColumns) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void Console::PrintText(std::string_view text) {
  if (text.empty()) {
    return;
  }
  if (pendingWrap_) {
    LineEnd();
  }
  const auto room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
  // Text that does not fit starts on a new row: at column 71 there is room for 10, so 11
  // characters move down. From column 1 it simply wraps.
  if (text.size() > room && column_ != 1) {
    LineEnd();
  }
  for (char c : text) {
    PutCharacter(static_cast<std::uint8_t>(c));
  }
  ++revision_;
}

void Console::PrintLine(std::string_view text) {
  PrintText(text);
  // After text ending in column 80 this takes the place of the pending wrap, so no empty row
  // follows.
  LineEnd();
  ++revision_;
}

int Console::CursorRow() const {
  if (!pendingWrap_) {
    return row_;
  }
  // Tells where the next character would go, without scrolling yet.
  return (row_ == bottom_ || row_ == kScreenRows) ? bottom_ : row_ + 1;
}

int Console::CursorColumn() const {
  return pendingWrap_ ? 1 : column_;
}

void Console::SetViewRegion(int top, int bottom) {
  Require(top >= 1 && top <= bottom && bottom <= kScreenRows, "VIEW PRINT");
  top_ = top;
  bottom_ = bottom;
  row_ = top;
  column_ = 1;
  pendingWrap_ = false;
  ++revision_;
}

void Console::SetTextMode(int columns, int rows) {
  // The model is always 80x25, the only mode the program asks for.
  Require(columns == kScreenColumns && rows == kScreenRows, "WIDTH");
}

std::string Console::ReadKey() {
  return keys_.ReadKey();
}

void Console::Pump() {
  display_.Refresh(*this);
  keys_.Pump();
}

void Console::AwaitKey() {
  // Shown first, because the next call may block.
  display_.Show(*this);
  keys_.AwaitKey();
}

void Console::Tone(double hertz, double ticks) {
  tones_.Tone(hertz, ticks);
}

void Console::SetBeside(BesideView view) {
  // An equal view leaves the revision alone, so setting it repeatedly causes no redraw.
  if (view != beside_) {
    beside_ = std::move(view);
    ++revision_;
  }
}

void Console::WantMouse(bool wanted) {
  keys_.WantMouse(wanted);
}

const Cell& Console::At(int row, int column) const {
  Require(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns, "SCREEN");
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string Console::RowCodes(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(At(row, column).code));
  }
  return text;
}

}  // namespace platform

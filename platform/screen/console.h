#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/beside.h"

namespace platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell as the display shows it: a CP437 code, a foreground
// 0-15 that may blink, and a background 0-7.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

// Where keys come from. ReadKey never waits; AwaitKey blocks until a key may
// be waiting (or returns at once when one is).
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual std::string ReadKey() = 0;
  virtual void AwaitKey() = 0;
  // Takes in what the user sent (keys, signals) without taking a key.
  virtual void Pump() {}
  // Whether the mouse's events are wanted as keys; a source that has no
  // mouse ignores it.
  virtual void WantMouse(bool /*wanted*/) {}
};

// Where tones go: frequency in hertz, duration in clock ticks (18.2 a second).
class ToneSink {
 public:
  virtual ~ToneSink() = default;
  virtual void Tone(double hertz, double ticks) = 0;
};

class Console;

// Where the console's screen is shown. The console calls it whenever the
// program waits for a key or keeps up with the user as it works; what it
// shows it keeps, so that it can show it again (after a resize, say)
// without asking the console.
class Display {
 public:
  virtual ~Display() = default;
  // The program is about to wait for a key: show the screen as it stands.
  virtual void Show(const Console& console) = 0;
  // The program keeps up with the user as it works (the scan does, after
  // each line of progress): show the screen if a refresh is due.
  virtual void Refresh(const Console& console) = 0;
};

// A display that shows nothing, for consoles no one looks at.
Display& NoDisplay();

// The 80x25 DOS text console: screen cells, colours, cursor, view region,
// pending wrap and scrolling, plus the keyboard and the speaker. Rows and
// columns count from 1. Values out of range raise DOS error 5.
class Console {
 public:
  Console(KeySource& keys, ToneSink& tones, Display& display = NoDisplay());

  void ClearScreen();
  void SetColour(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  void Locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<int> visible = std::nullopt);
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text = {});
  int CursorRow() const;
  int CursorColumn() const;
  void SetViewRegion(int top, int bottom);
  void SetTextMode(int columns, int rows);
  std::string ReadKey();
  void AwaitKey();
  // Takes in keys and signals and shows the screen when a refresh is due,
  // as a long piece of work goes on: so the screen shown is always one the
  // program has finished drawing (the scan's progress line, for instance),
  // never one from before it.
  void Pump();
  void Tone(double hertz, double ticks);

  // What the screen shows, for the terminal and the tests.
  const Cell& At(int row, int column) const;
  std::string RowCodes(int row) const;  // the row's 80 CP437 codes
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  bool CursorVisible() const { return visible_; }
  int ViewTop() const { return top_; }
  int ViewBottom() const { return bottom_; }
  // What a display with room beside the screen shows there; nothing by
  // default. Nothing of the 80x25 screen depends on it.
  void SetBeside(BesideView view);
  const BesideView& Beside() const { return beside_; }
  // Whether the mouse's clicks and wheel come as keys (see mouse.h); the
  // check list wants them, every other screen leaves the mouse to the
  // terminal.
  void WantMouse(bool wanted);

  // Counts every change to the screen, so a viewer can tell when to redraw.
  std::uint64_t Revision() const { return revision_; }

 private:
  using Row = std::array<Cell, kScreenColumns>;

  Cell Blank() const;
  void BlankRow(int row);
  void PutCharacter(std::uint8_t code);
  void LineEnd();

  KeySource& keys_;
  ToneSink& tones_;
  Display& display_;
  std::array<Row, kScreenRows> cells_{};
  int foreground_ = 7;
  int background_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  bool visible_ = false;
  int top_ = 1;
  int bottom_ = 24;
  std::uint64_t revision_ = 0;
  BesideView beside_;
};

}  // namespace platform

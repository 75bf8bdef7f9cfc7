#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/screen/beside.h"
#include "platform/screen/console.h"
#include "platform/terminal/besidedisplay.h"
#include "platform/terminal/celllook.h"
#include "platform/terminal/fatalsignals.h"
#include "platform/terminal/screendump.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace platform {

// The terminal could not be taken over (an unknown TERM, for instance).
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether standard input and output are both terminals.
bool StandardStreamsAreTerminals();

// Where a terminal is: its streams and its type (nullptr: $TERM).
struct TerminalDevice {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  const char* type = nullptr;
};

// The real terminal's screen through ncursesw: shows the console's screen
// at the top left in the colours the terminal has, and rings its bell for
// tones. A terminal smaller than 80x25 is asked to become 80x25; while it
// is smaller it shows a notice instead. It keeps what it shows, so that the
// input side can have it shown again without the console.
class TerminalDisplay : public Display, public ToneSink {
 public:
  explicit TerminalDisplay(const TerminalDevice& device = {});
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const Console& console) override;
  void Refresh(const Console& console) override;
  void Tone(double hertz, double ticks) override;

  // The terminal's size changed.
  void Resize(int rows, int columns);
  // The program goes on after a stop: the terminal in the program's modes
  // again, and everything drawn afresh.
  void Continue();
  // Before the program stops: the terminal in its own modes.
  void Suspend();
  // Whether the screen shows (rather than the notice of a small terminal).
  bool ShowsScreen() const { return !noticeShown_; }
  // Whether the terminal shows UTF-8 (else CP437 is drawn as ASCII).
  bool Utf8() const { return utf8_; }

  // Where the terminal is wide enough, shows beside the screen the panels
  // that source makes for the file the console names there, unless its
  // colours cannot show them: whether it does. The input side then watches
  // the source's WakeFd and calls TakeBesideWake when it is readable.
  bool ShowBeside(BesideSource& source);
  void TakeBesideWake();

  // Gives the terminal back in its own modes and size, with the last screen
  // left standing as the run's ending wants. Further calls do nothing.
  void Close(const Console& console, RunEnding ending);

 private:
  using Clock = std::chrono::steady_clock;

  void TakeScreen(const Console& console);
  void Draw();
  void DrawCell(int row, int column, const Cell& cell);
  void DrawNotice();
  void DrawBeside(bool repainted);
  short Pair(const CellLook& look) const;

  void Write(std::string_view text) const;

  int outputFd_;
  SCREEN* screen_ = nullptr;
  bool active_ = false;
  bool utf8_ = false;
  ColourDepth depth_ = ColourDepth::Monochrome;
  // The size the terminal had when it was asked to grow; 0 when it was not.
  int ownRows_ = 0;
  int ownColumns_ = 0;
  std::unique_ptr<FatalSignalGuard> fatalSignals_;

  // The screen to show, and what the terminal shows of it.
  std::array<Cell, kScreenRows * kScreenColumns> shown_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  std::string besidePath_;  // the file the console names beside the screen
  std::uint64_t screenRevision_ = 0;
  bool haveScreen_ = false;
  std::array<Cell, kScreenRows * kScreenColumns> drawn_{};
  bool drawnValid_ = false;
  bool noticeShown_ = false;
  Clock::time_point lastDraw_{};
  std::optional<BesideDisplay> beside_;
};

}  // namespace platform

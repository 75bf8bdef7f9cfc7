#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/screen/beside.h"
#include "platform/screen/console.h"
#include "platform/terminal/besidedisplay.h"
#include "platform/terminal/celldiff.h"
#include "platform/terminal/cellwriter.h"
#include "platform/terminal/colourpairs.h"
#include "platform/terminal/colourquery.h"
#include "platform/terminal/cursesterminal.h"
#include "platform/terminal/displaycontrol.h"
#include "platform/terminal/screencopy.h"
#include "platform/terminal/screendump.h"
#include "platform/terminal/sizerequest.h"
#include "platform/terminal/terminalerror.h"

namespace platform {

// Whether standard input and output are both terminals.
bool StandardStreamsAreTerminals();

// The real terminal's screen through ncursesw: shows the console's screen
// at the top left in the colours the terminal has (asked of it at start),
// and rings its bell for tones. A terminal smaller than 80x25 is asked to become 80x25; while it
// is smaller it shows a notice instead. It keeps what it shows, so that the
// input side can have it shown again without the console.
class TerminalDisplay : public Display, public ToneSink, public DisplayControl {
 public:
  // Raises TerminalError for a terminal type that cannot be used.
  explicit TerminalDisplay(const TerminalDevice& device = {});
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const Console& console) override;
  void Refresh(const Console& console) override;
  void Tone(double hertz, double ticks) override;

  void Resize(int rows, int columns) override;
  void Continue() override;
  void Suspend() override;
  std::string TakeTypeAhead() override;
  bool ShowsScreen() const override { return !noticeShown_; }
  // Else CP437 is drawn as ASCII.
  bool Utf8() const override { return utf8_; }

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

  void Draw();
  void DrawCell(int row, int column, const Cell& cell);
  void DrawNotice();
  void PlaceCursor();
  void DrawBeside(bool repainted);

  void Write(std::string_view text) const;

  int outputFd_;
  bool utf8_;  // of the locale, which is set before curses starts
  CursesTerminal curses_;
  ColourReplies answers_;             // of the terminal at start
  ColourDepth cursesDepth_;           // what curses can draw
  ColourDepth depth_;                 // the DOS screen's
  ColourPairs pairs_;                 // of the terminal curses holds
  std::optional<CellWriter> writer_;  // where the depth is more than curses can draw
  SizeRequest sizeRequest_;

  ScreenCopy screen_;  // the screen to show
  CellDiff drawn_;     // what the terminal shows of it
  bool noticeShown_ = false;
  Clock::time_point lastDraw_{};
  std::optional<BesideDisplay> beside_;
};

}  // namespace platform

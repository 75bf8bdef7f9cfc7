#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/console.h"

namespace platform {

// Thrown by ReadKey and AwaitKey when the run must end at once: Ctrl-C
// (exit status 130), SIGINT, SIGTERM or SIGHUP (128 + the signal's number).
// Not a std::exception, so that nothing but main catches it.
struct Interrupted {
  int exitStatus;
};

// The terminal could not be taken over (an unknown TERM, for instance).
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether standard input and output are both terminals.
bool StandardStreamsAreTerminals();

// The real terminal through ncursesw: shows a Console's screen at the top
// left, gives its keys as DOS keys and rings its bell for tones. A terminal
// smaller than 80x25 shows a notice instead, and the keys typed then are
// dropped. Build the Console with the Terminal as its key source and tone
// sink, then Attach it.
class Terminal : public KeySource, public ToneSink {
 public:
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Attach(const Console& console);

  std::string ReadKey() override;
  void AwaitKey() override;
  void Pump() override;
  void Tone(double hertz, double ticks) override;

  // Gives the terminal back in its own modes, with the last screen shown
  // down to the cursor's row and the cursor where the console's stood.
  // Further calls do nothing.
  void Restore();

  // Whether the terminal shows UTF-8 (else CP437 is drawn as ASCII).
  bool Utf8() const { return utf8_; }

 private:
  using Clock = std::chrono::steady_clock;
  enum class ColourMode { None, Eight, Sixteen };

  void Poll(int timeoutMilliseconds);
  void PollWhenDue();
  void TakeInput();
  void TakeSignals();
  void Redraw();
  void Draw();
  void DrawCell(int row, int column, const Cell& cell);
  void DrawNotice();
  short Pair(const Cell& cell) const;

  const Console* console_ = nullptr;
  std::deque<std::string> keys_;
  int signalFd_ = -1;
  bool active_ = false;
  bool utf8_ = false;
  ColourMode colourMode_ = ColourMode::None;
  std::array<Cell, kScreenRows * kScreenColumns> drawn_{};
  bool drawnValid_ = false;
  bool noticeShown_ = false;
  std::uint64_t drawnRevision_ = 0;
  Clock::time_point lastPoll_{};
  Clock::time_point lastDraw_{};
};

}  // namespace platform

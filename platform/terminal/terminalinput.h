#pragma once

#include <poll.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/console.h"
#include "platform/terminal/endwatch.h"
#include "platform/terminal/keydecoder.h"
#include "platform/terminal/terminaldisplay.h"

namespace platform {

// Thrown by ReadKey and AwaitKey when the run must end at once: Ctrl-C
// (exit status 130), SIGINT, SIGTERM or SIGHUP (128 + the signal's number).
// Not a std::exception, so that nothing but main catches it.
struct Interrupted {
  int exitStatus;
};

// The real terminal's keyboard and signals: reads the terminal's bytes and
// gives them as DOS keys, ends the run on Ctrl-C, SIGINT, SIGTERM and
// SIGHUP, suspends it on Ctrl-Z and SIGTSTP, and has the display follow
// resizes and continues. Keys typed while the display shows the notice of a
// small terminal are dropped. While it lives, a signal that ends the run
// ends it even when the program cannot take it (see EndWatch); once it is
// gone, those signals end the program as they do any other.
class TerminalInput : public KeySource {
 public:
  explicit TerminalInput(TerminalDisplay& display);
  ~TerminalInput() override;

  // Also waits for fd, a worker's wake-up, and calls onReady, which empties
  // it, whenever it is readable.
  void Watch(int fd, std::function<void()> onReady);
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  std::string ReadKey() override;
  void AwaitKey() override;
  void Pump() override;

 private:
  using Clock = std::chrono::steady_clock;

  void Poll(int timeoutMilliseconds);
  void PollWhenDue();
  void TakeBytes();
  void TakeKeys();
  void TakeSignals();
  void Stop();
  int WaitLeft() const;

  struct WakeSource {
    int fd;
    std::function<void()> onReady;
  };

  TerminalDisplay& display_;
  std::vector<WakeSource> wakeSources_;
  std::vector<pollfd> watched_;  // stdin, the signals, then the wake sources
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  int signalFd_ = -1;
  Clock::time_point lastPoll_{};
  Clock::time_point lastByte_{};
  std::optional<EndWatch> endWatch_;
};

}  // namespace platform

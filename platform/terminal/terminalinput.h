#pragma once

#include <poll.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/console.h"
#include "platform/terminal/displaycontrol.h"
#include "platform/terminal/endwatch.h"
#include "platform/terminal/keydecoder.h"

namespace platform {

// Thrown by ReadKey, AwaitKey and Pump when the run must end at once:
// Ctrl-C typed (exit status 130); SIGINT, SIGTERM or SIGHUP (128 + the
// signal's number); the terminal gone, its input at an end, failing or hung
// up, or the wait for it failing (129, as for SIGHUP). Not a
// std::exception, so that nothing but main catches it.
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
  explicit TerminalInput(DisplayControl& display);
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
  bool Admit(const std::string& key);
  void TakeSignals();
  void TakeTypeAhead();
  void Stop();
  int WaitLeft() const;

  struct WakeSource {
    int fd;
    std::function<void()> onReady;
  };

  DisplayControl& display_;
  std::vector<WakeSource> wakeSources_;
  std::vector<pollfd> watched_;  // stdin, the signals, then the wake sources
  KeyDecoder decoder_;           // and the keys for ReadKey
  std::string typeAhead_;        // read by the display at start
  int signalFd_ = -1;
  Clock::time_point lastPoll_{};
  Clock::time_point lastByte_{};
  std::optional<EndWatch> endWatch_;
};

}  // namespace platform

#include "platform/terminal/terminalinput.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "platform/system/workerthreads.h"
#include "platform/terminal/terminalerror.h"

namespace platform {

namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlZ = 26;
constexpr int kInterruptStatus = 130;
constexpr int kHangupStatus = 128 + SIGHUP;
constexpr auto kPollInterval = std::chrono::milliseconds(3);

// The signals that end, stop and continue the run, and the resize, read
// through a signalfd rather than handled: poll sees one however busy the
// program was when it came. SIGQUIT is not: the workers hold it back, so
// that it comes to this thread as a fatal signal (see FatalSignalGuard).
sigset_t WatchedSignals() {
  sigset_t signals = InputSignals();
  sigdelset(&signals, SIGQUIT);
  return signals;
}

// The signals that end the run, once no input takes them: they end the
// program at once, as they would have without it.
void LeaveEndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    std::signal(signal, SIG_DFL);
    sigaddset(&ending, signal);
  }
  pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
}

}  // namespace

TerminalInput::TerminalInput(DisplayControl& display)
    : display_(display),
      decoder_(display.Utf8(), [this](const std::string& key) { return Admit(key); }) {
  const sigset_t signals = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signalFd_ = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signalFd_ < 0) {
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    throw TerminalError(std::string("cannot watch for signals: ") + std::strerror(errno));
  }
  watched_ = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
  endWatch_.emplace();
  lastPoll_ = Clock::now();
  typeAhead_ = display.TakeTypeAhead();
}

TerminalInput::~TerminalInput() {
  endWatch_.reset();
  close(signalFd_);
  LeaveEndingSignals();
}

void TerminalInput::Watch(int fd, std::function<void()> onReady) {
  wakeSources_.push_back(WakeSource{fd, std::move(onReady)});
  watched_.push_back(pollfd{fd, POLLIN, 0});
}

// The program stops as the shell's job control wants, the terminal given
// back first; when it goes on, the screen is drawn again.
void TerminalInput::Stop() {
  display_.Suspend();
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  display_.Continue();
}

void TerminalInput::TakeSignals() {
  signalfd_siginfo info{};
  while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    switch (info.ssi_signo) {
      case SIGWINCH: {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
          display_.Resize(size.ws_row, size.ws_col);
        }
        break;
      }
      case SIGTSTP:
        Stop();
        break;
      case SIGCONT:
        display_.Continue();
        break;
      default:
        throw Interrupted{128 + static_cast<int>(info.ssi_signo)};
    }
  }
}

// Ctrl-C and Ctrl-Z act as they are decoded; other keys are kept for
// ReadKey.
bool TerminalInput::Admit(const std::string& key) {
  if (key.size() == 1 && key[0] == kCtrlC) {
    throw Interrupted{kInterruptStatus};
  }
  if (key.size() == 1 && key[0] == kCtrlZ) {
    Stop();
    return false;
  }
  // Keys typed while the screen cannot be shown would act unseen.
  return display_.ShowsScreen();
}

void TerminalInput::TakeBytes() {
  std::array<char, 4096> bytes{};
  const ssize_t n = read(STDIN_FILENO, bytes.data(), bytes.size());
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    throw Interrupted{kHangupStatus};  // the terminal has gone
  }
  if (n > 0) {
    lastByte_ = Clock::now();  // before a Ctrl-Z among the bytes stops the program
    decoder_.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)));
  }
}

// The keys typed before the input began, as the first keys read.
void TerminalInput::TakeTypeAhead() {
  if (!typeAhead_.empty()) {
    lastByte_ = Clock::now();
    decoder_.Feed(std::exchange(typeAhead_, {}));
  }
}

// How long held bytes may still wait for the rest of their key; -1 when none
// are held.
int TerminalInput::WaitLeft() const {
  if (!decoder_.Holding()) {
    return -1;
  }
  const auto left = kKeySequenceWait -
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void TerminalInput::Poll(int timeoutMilliseconds) {
  for (auto& one : watched_) {
    one.revents = 0;
  }
  const int ready = poll(watched_.data(), watched_.size(), timeoutMilliseconds);
  if (ready < 0 && errno != EINTR) {
    throw Interrupted{kHangupStatus};
  }
  if (ready > 0 && (watched_[1].revents & POLLIN) != 0) {
    TakeSignals();
  }
  for (std::size_t i = 0; ready > 0 && i < wakeSources_.size(); ++i) {
    if ((watched_[2 + i].revents & POLLIN) != 0) {
      wakeSources_[i].onReady();
    }
  }
  if (ready > 0 && (watched_[0].revents & POLLIN) != 0) {
    TakeBytes();
  } else if (ready > 0 && (watched_[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw Interrupted{kHangupStatus};
  }
  if (WaitLeft() == 0) {
    decoder_.Expire();
  }
}

void TerminalInput::PollWhenDue() {
  const Clock::time_point now = Clock::now();
  if (now - lastPoll_ >= kPollInterval) {
    lastPoll_ = now;
    Poll(0);
  }
}

void TerminalInput::Pump() {
  TakeTypeAhead();
  PollWhenDue();
}

std::string TerminalInput::ReadKey() {
  TakeTypeAhead();
  if (!decoder_.HasKey()) {
    PollWhenDue();
  }
  return decoder_.TakeKey();
}

void TerminalInput::AwaitKey() {
  TakeTypeAhead();
  while (!decoder_.HasKey()) {
    Poll(WaitLeft());
  }
}

}  // namespace platform

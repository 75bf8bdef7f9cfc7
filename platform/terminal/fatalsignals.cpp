#include "platform/terminal/fatalsignals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr std::array<int, 8> kFatalSignals = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                              SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};

// What the handler needs, set before it is installed: a handler may touch
// only what was ready before the signal came.
struct HandlerState {
  std::array<char, 256> leaveScreen{};
  std::size_t leaveScreenLength = 0;
  termios ownModes{};
  std::array<struct sigaction, kFatalSignals.size()> previous{};
  // Whether the terminal is still to be given back: only the first taker
  // does it.
  std::atomic<bool> armed{false};
};
HandlerState handlerState;
static_assert(std::atomic<bool>::is_always_lock_free);

bool IsFault(int signal, const siginfo_t* info) {
  return signal != SIGQUIT && signal != SIGABRT && info != nullptr && info->si_code > 0;
}

void GiveTerminalBack(int signal, siginfo_t* info, void* /*context*/) {
  const int savedErrno = errno;
  GiveTerminalBackAtOnce();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signal) {
      sigaction(signal, &handlerState.previous[i], nullptr);
    }
  }
  errno = savedErrno;
  // A fault comes again as the instruction runs again, now to the earlier
  // handler; a signal sent is sent again.
  if (!IsFault(signal, info)) {
    raise(signal);
  }
}

}  // namespace

void GiveTerminalBackAtOnce() {
  if (!handlerState.armed.exchange(false)) {
    return;
  }
  std::size_t written = 0;
  while (written < handlerState.leaveScreenLength) {
    const ssize_t n = write(STDOUT_FILENO, handlerState.leaveScreen.data() + written,
                            handlerState.leaveScreenLength - written);
    if (n <= 0) {
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &handlerState.ownModes);
}

FatalSignalGuard::FatalSignalGuard(const std::string& leaveScreen, const termios& ownModes) {
  handlerState.leaveScreenLength = std::min(leaveScreen.size(), handlerState.leaveScreen.size());
  std::memcpy(handlerState.leaveScreen.data(), leaveScreen.data(), handlerState.leaveScreenLength);
  handlerState.ownModes = ownModes;
  handlerState.armed = true;
  struct sigaction action {};
  action.sa_sigaction = GiveTerminalBack;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &action, &handlerState.previous[i]);
  }
}

FatalSignalGuard::~FatalSignalGuard() {
  handlerState.armed = false;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &handlerState.previous[i], nullptr);
  }
}

}  // namespace platform

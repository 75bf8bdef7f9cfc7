#pragma once

#include <termios.h>

#include <string>

namespace platform {

// While one lives, SIGQUIT, SIGABRT and the crash signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGTRAP, SIGSYS), on whichever thread they come, first
// give the terminal back: the bytes that leave the program's screen are
// written and the terminal's own modes set, then the signal takes its
// course as it would have. One at a time.
class FatalSignalGuard {
 public:
  FatalSignalGuard(const std::string& leaveScreen, const termios& ownModes);
  ~FatalSignalGuard();
  FatalSignalGuard(const FatalSignalGuard&) = delete;
  FatalSignalGuard& operator=(const FatalSignalGuard&) = delete;
};

// Gives the terminal back as a fatal signal would, once, while a guard
// lives; for a program about to end without its main thread. Safe in a
// signal handler.
void GiveTerminalBackAtOnce();

}  // namespace platform

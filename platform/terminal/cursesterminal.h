#pragma once

#include <cstdio>
#include <memory>

#include "platform/terminal/fatalsignals.h"
#include "platform/terminal/keyboardmodes.h"
#include "platform/terminal/terminalcells.h"

struct screen;  // curses' SCREEN

namespace platform {

// Where a terminal is: its streams and its type (nullptr: $TERM).
struct TerminalDevice {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  const char* type = nullptr;
};

// curses' hold on a terminal, from taking it over to giving it back. While
// it holds it, the terminal is in the program's modes: keys come raw and
// unechoed, Ctrl-C as SIGINT, the keyboard in the modes KeyboardModes
// tells, and a fatal signal gives the terminal back first.
class CursesTerminal {
 public:
  // Raises TerminalError for a terminal type that cannot be used.
  explicit CursesTerminal(const TerminalDevice& device);
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  bool Holds() const { return holds_; }
  // Whether the program draws on a screen of its own, the terminal's
  // alternate screen, which leaves what stood before it for the end.
  bool HasOwnScreen() const { return ownScreen_; }
  // Whether the terminal can hide its cursor.
  bool HidesCursor() const { return hidesCursor_; }
  const LineDrawingSet& LineDrawing() const { return lineDrawing_; }
  // The terminal in its own modes for a stop, and in the program's again
  // after it.
  void Suspend();
  void Resume();
  // Gives the terminal back for good. Further calls do nothing.
  void Release();

 private:
  screen* screen_ = nullptr;
  bool holds_ = false;
  int outputFd_ = -1;
  bool ownScreen_ = false;
  bool hidesCursor_ = false;
  LineDrawingSet lineDrawing_;
  KeyboardModes keyboard_;
  std::unique_ptr<FatalSignalGuard> fatalSignals_;
};

}  // namespace platform

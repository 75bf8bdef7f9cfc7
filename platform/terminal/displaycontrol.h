#pragma once

#include <string>

namespace platform {

// What the terminal's input has its display do, and asks of it: follow the
// terminal's size, its stops and continues, and tell whether the screen
// shows and in which characters the terminal speaks.
class DisplayControl {
 public:
  virtual ~DisplayControl() = default;

  // The keys the display read while it asked the terminal something at
  // start, once.
  virtual std::string TakeTypeAhead() = 0;

  // The terminal's size changed.
  virtual void Resize(int rows, int columns) = 0;
  // Before the program stops: the terminal in its own modes.
  virtual void Suspend() = 0;
  // The program goes on after a stop: the terminal in the program's modes
  // again, and everything drawn afresh.
  virtual void Continue() = 0;
  // Whether the screen shows (rather than the notice of a small terminal).
  virtual bool ShowsScreen() const = 0;
  // Whether the terminal speaks UTF-8.
  virtual bool Utf8() const = 0;
};

}  // namespace platform

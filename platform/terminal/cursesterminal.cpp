#include "platform/terminal/cursesterminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/terminal/cursesapi.h"
// After curses.h, for setupterm.
#include <term.h>

#include "platform/terminal/terminalerror.h"
#include "platform/terminal/terminalwrite.h"

static_assert(std::is_same_v<SCREEN, screen>);

namespace platform {

namespace {

std::string Capability(const char* name) {
  const char* text = tigetstr(name);
  return text == nullptr || text == reinterpret_cast<const char*>(-1) ? std::string{} : text;
}

// Ctrl-C comes as SIGINT rather than as a byte, so that it ends the run
// even while the program cannot read the terminal; Ctrl-Z and Ctrl-\ stay
// bytes, and nothing typed or drawn is flushed for it. Curses keeps these
// as the program's modes.
void TakeInterruptAsSignal(int input) {
  termios modes{};
  if (tcgetattr(input, &modes) != 0) {
    return;
  }
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  if (tcsetattr(input, TCSANOW, &modes) == 0) {
    def_prog_mode();
  }
}

// Whether terminfo has an entry for the terminal type.
bool TerminfoKnows(const char* type, int output) {
  int status = 0;
  if (setupterm(type, output, &status) != OK) {
    return false;
  }
  del_curterm(cur_term);
  return true;
}

}  // namespace

CursesTerminal::CursesTerminal(const TerminalDevice& device) {
  termios ownModes{};
  tcgetattr(fileno(device.input), &ownModes);
  const char* type = device.type != nullptr ? device.type : std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw TerminalError(
        "the terminal type is not set: set TERM to the terminal's type, such as xterm-256color");
  }
  const auto refuse = [type](const std::string& why) {
    throw TerminalError(std::string("cannot use the terminal type \"") + type + "\": " + why);
  };
  // The entry is looked up first on its own: a newterm that fails leaks
  // what it set up.
  if (!TerminfoKnows(type, fileno(device.output))) {
    refuse(
        "terminfo has no entry for it; set TERM to a type it has (toe -a lists them), "
        "such as xterm-256color");
  }
  screen_ = newterm(type, device.output, device.input);
  if (screen_ == nullptr) {
    refuse("curses cannot set it up");
  }
  // Without cursor addressing nothing of the screen could be shown.
  if (tigetstr("cup") == nullptr) {
    endwin();
    delscreen(screen_);
    refuse("it cannot place the cursor");
  }
  holds_ = true;
  outputFd_ = fileno(device.output);
  ownScreen_ = !Capability("smcup").empty();
  hidesCursor_ = !Capability("civis").empty();
  if (!Capability("acsc").empty()) {
    lineDrawing_ = LineDrawingSet{Capability("smacs"), Capability("rmacs"), Capability("acsc")};
  }
  keyboard_ = KeyboardModesFor(Capability("smkx"), Capability("rmkx"));
  fatalSignals_ = std::make_unique<FatalSignalGuard>(
      keyboard_.leave + Capability("rmcup") + Capability("sgr0") + Capability("cnorm") + "\r\n",
      ownModes);
  // Keys are read and decoded by the input side, byte by byte; curses
  // leaves the keyboard's modes to it.
  raw();
  noecho();
  nonl();
  TakeInterruptAsSignal(fileno(device.input));
  typeahead(-1);
  curs_set(0);
  WriteAll(outputFd_, keyboard_.enter);
}

CursesTerminal::~CursesTerminal() {
  Release();
  delscreen(screen_);
}

void CursesTerminal::Suspend() {
  if (holds_) {
    endwin();
    WriteAll(outputFd_, keyboard_.leave);
  }
}

void CursesTerminal::Resume() {
  if (holds_) {
    reset_prog_mode();
    WriteAll(outputFd_, keyboard_.enter);
  }
}

void CursesTerminal::Release() {
  if (holds_) {
    holds_ = false;
    endwin();
    WriteAll(outputFd_, keyboard_.leave);
    fatalSignals_.reset();
  }
}

}  // namespace platform

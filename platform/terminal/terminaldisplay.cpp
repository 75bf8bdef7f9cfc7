#include "platform/terminal/terminaldisplay.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/sizenotice.h"
#include "platform/terminal/terminalcells.h"

namespace platform {

namespace {

constexpr auto kDrawInterval = std::chrono::milliseconds(33);

bool LocaleIsUtf8() {
  std::setlocale(LC_ALL, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

void WriteAll(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0 && errno != EINTR) {
      return;  // the terminal is gone; nothing more can be shown
    }
    written += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

// xterm's window-size request, which most terminal emulators honour.
std::string SizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

std::string Capability(const char* name) {
  const char* text = tigetstr(name);
  return text == nullptr || text == reinterpret_cast<const char*>(-1) ? std::string{} : text;
}

ColourDepth DepthOfTerminal() {
  if (!has_colors() || start_color() != OK) {
    return ColourDepth::Monochrome;
  }
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    return ColourDepth::Sixteen;
  }
  return COLORS >= 8 && COLOR_PAIRS >= 64 ? ColourDepth::Eight : ColourDepth::Monochrome;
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

}  // namespace

bool StandardStreamsAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalDisplay::TerminalDisplay(const TerminalDevice& device)
    : outputFd_(fileno(device.output)), utf8_(LocaleIsUtf8()) {
  termios ownModes{};
  tcgetattr(fileno(device.input), &ownModes);
  const auto refuse = [](const std::string& why) {
    const char* term = std::getenv("TERM");
    throw TerminalError(std::string("cannot use the terminal type \"") + (term ? term : "") + "\"" +
                        why);
  };
  screen_ = newterm(device.type, device.output, device.input);
  if (screen_ == nullptr) {
    refuse("");
  }
  // Without cursor addressing nothing of the screen could be shown.
  if (tigetstr("cup") == nullptr) {
    endwin();
    delscreen(screen_);
    refuse(": it cannot place the cursor");
  }
  active_ = true;
  fatalSignals_ = std::make_unique<FatalSignalGuard>(
      Capability("rmkx") + Capability("rmcup") + Capability("sgr0") + Capability("cnorm") + "\r\n",
      ownModes);
  // Keys are read and decoded by the input side, byte by byte; curses only
  // puts the keypad in application mode (and back), where tmux and screen
  // send its Enter as ESC O M rather than as a line feed, Ctrl-J's code.
  raw();
  noecho();
  nonl();
  TakeInterruptAsSignal(fileno(device.input));
  keypad(stdscr, TRUE);
  typeahead(-1);
  curs_set(0);

  depth_ = DepthOfTerminal();
  const int foregrounds = depth_ == ColourDepth::Sixteen ? 16
                          : depth_ == ColourDepth::Eight ? 8
                                                         : 0;
  for (int foreground = 0; foreground < foregrounds; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const CellLook look{foreground, background};
      if (Pair(look) != 0) {
        init_pair(Pair(look), static_cast<short>(foreground), static_cast<short>(background));
      }
    }
  }

  if (LINES < kScreenRows || COLS < kScreenColumns) {
    ownRows_ = LINES;
    ownColumns_ = COLS;
    Write(SizeRequest(kScreenRows, kScreenColumns));
  }
}

TerminalDisplay::~TerminalDisplay() {
  if (active_) {
    active_ = false;
    endwin();
    fatalSignals_.reset();
  }
  delscreen(screen_);
}

void TerminalDisplay::Write(std::string_view text) const {
  WriteAll(outputFd_, text);
}

// Sixteen colours: one pair per foreground 0-15 and background 0-7. Eight:
// foreground 0-7, with grey on black in pair 0, the terminal's fixed
// default, and black on black in the pair grey on black would have had.
short TerminalDisplay::Pair(const CellLook& look) const {
  switch (depth_) {
    case ColourDepth::Sixteen:
      return static_cast<short>(1 + look.foreground * 8 + look.background);
    case ColourDepth::Eight: {
      const int pair = look.foreground * 8 + look.background;
      constexpr int kGreyOnBlack = 7 * 8;
      return static_cast<short>(pair == kGreyOnBlack ? 0 : pair == 0 ? kGreyOnBlack : pair);
    }
    case ColourDepth::Monochrome:
      break;
  }
  return 0;
}

void TerminalDisplay::DrawCell(int row, int column, const Cell& cell) {
  const CellLook look = LookOf(cell, depth_);
  const attr_t attributes = (look.blink ? A_BLINK : A_NORMAL) | (look.bold ? A_BOLD : A_NORMAL) |
                            (look.reverse ? A_REVERSE : A_NORMAL);
  const short pair = Pair(look);
  if (utf8_) {
    const wchar_t text[2] = {static_cast<wchar_t>(UnicodeGlyphFor(cell.code)), L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &character);
  } else {
    const AsciiGlyph glyph = AsciiGlyphFor(cell.code);
    const chtype shape = glyph.lineDrawing != 0
                             ? NCURSES_ACS(glyph.lineDrawing)
                             : static_cast<chtype>(static_cast<unsigned char>(glyph.ascii));
    mvaddch(row - 1, column - 1, shape | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void TerminalDisplay::DrawNotice() {
  if (noticeShown_) {
    return;
  }
  erase();
  int row = 0;
  for (const std::string& line : SizeNotice(COLS, LINES)) {
    if (row < LINES) {
      mvaddnstr(row++, 0, line.c_str(), COLS);
    }
  }
  curs_set(0);
  refresh();
  noticeShown_ = true;
  drawnValid_ = false;
}

void TerminalDisplay::TakeScreen(const Console& console) {
  if (haveScreen_ && console.Revision() == screenRevision_) {
    return;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      shown_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)] =
          console.At(row, column);
    }
  }
  cursorRow_ = console.CursorRow();
  cursorColumn_ = console.CursorColumn();
  cursorVisible_ = console.CursorVisible();
  besidePath_.assign(console.Beside());
  screenRevision_ = console.Revision();
  haveScreen_ = true;
}

void TerminalDisplay::Show(const Console& console) {
  TakeScreen(console);
  Draw();
}

void TerminalDisplay::Refresh(const Console& console) {
  if (Clock::now() - lastDraw_ >= kDrawInterval) {
    Show(console);
  }
}

void TerminalDisplay::Draw() {
  lastDraw_ = Clock::now();
  if (!active_ || !haveScreen_) {
    return;
  }
  if (LINES < kScreenRows || COLS < kScreenColumns) {
    DrawNotice();
    return;
  }
  const bool repainted = !drawnValid_;
  if (repainted) {
    clear();
  }
  for (std::size_t at = 0; at < shown_.size(); ++at) {
    if (!drawnValid_ || drawn_[at] != shown_[at]) {
      DrawCell(static_cast<int>(at) / kScreenColumns + 1, static_cast<int>(at) % kScreenColumns + 1,
               shown_[at]);
      drawn_[at] = shown_[at];
    }
  }
  move(cursorRow_ - 1, cursorColumn_ - 1);
  curs_set(cursorVisible_ ? 1 : 0);
  refresh();
  DrawBeside(repainted);
  drawnValid_ = true;
  noticeShown_ = false;
}

// Only with sixteen colours is every cell of the DOS screen in a colour
// pair of its own, so that curses never clears or shifts a row's end, where
// the panel stands without its knowledge.
bool TerminalDisplay::ShowBeside(BesideSource& source) {
  if (depth_ == ColourDepth::Sixteen) {
    beside_.emplace(source, ChooseBesideColours(std::getenv("COLORTERM"), COLORS, utf8_));
  }
  return beside_.has_value();
}

void TerminalDisplay::DrawBeside(bool repainted) {
  if (beside_) {
    Write(beside_->Update(besidePath_, COLS, repainted));
  }
}

void TerminalDisplay::TakeBesideWake() {
  if (!beside_) {
    return;
  }
  beside_->Source().TakeWake();
  if (active_ && drawnValid_) {
    DrawBeside(false);
  }
}

void TerminalDisplay::Resize(int rows, int columns) {
  resizeterm(rows, columns);
  drawnValid_ = false;
  noticeShown_ = false;
  Draw();
}

void TerminalDisplay::Suspend() {
  if (active_) {
    endwin();
  }
}

void TerminalDisplay::Continue() {
  if (!active_) {
    return;
  }
  reset_prog_mode();
  keypad(stdscr, TRUE);  // curses itself would send it again only on reading a key
  drawnValid_ = false;
  noticeShown_ = false;
  Draw();
}

void TerminalDisplay::Tone(double /*hertz*/, double /*ticks*/) {
  if (active_) {
    beep();
  }
}

void TerminalDisplay::Close(const Console& console, RunEnding ending) {
  if (!active_) {
    return;
  }
  active_ = false;
  endwin();
  fatalSignals_.reset();
  std::string text;
  int rows = LINES;
  int columns = COLS;
  // Given back only when it took the size asked for, not one of the user's.
  if (ownRows_ != 0 && LINES == kScreenRows && COLS == kScreenColumns) {
    text += SizeRequest(ownRows_, ownColumns_);
    rows = ownRows_;
    columns = ownColumns_;
  }
  text += ScreenDump(console, DumpTerminal{utf8_, depth_, columns, rows}, ending);
  Write(text);
}

}  // namespace platform

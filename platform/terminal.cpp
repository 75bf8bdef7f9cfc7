/*
 * Runs the terminal through ncurses. Console cells go out through Draw, which compares them with
 * drawn_, a copy of what it drew last, and sends the differences; input comes in through Poll,
 * which turns signals into Interrupted or a redraw and queues typed keys in keys_. The constructor
 * takes the terminal over, Attach supplies the console, and Restore ends ncurses and leaves the
 * last screen behind. Clearing drawnValid_ forces a full repaint.
 */
#include "platform/terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/screendump.h"
#include "platform/terminalcells.h"
#include "platform/terminalkeys.h"

namespace platform {

namespace {

constexpr char kCtrlC = 3;
// 128 + 2, the same status that SIGINT gives in TakeSignals.
constexpr int kInterruptStatus = 130;
// How long ncurses waits after an ESC byte for the rest of a key sequence before taking it as the
// Esc key.
constexpr int kEscapeDelayMilliseconds = 25;
constexpr auto kPollInterval = std::chrono::milliseconds(3);
constexpr auto kDrawInterval = std::chrono::milliseconds(33);

// The signals that end the run, and the resize, read through a signalfd
// rather than handled: poll sees one however busy the program was when it
// came.
sigset_t WatchedSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  sigaddset(&signals, SIGWINCH);
  return signals;
}

bool LocaleIsUtf8() {
  // Must run before newterm, since ncursesw takes its character encoding from the locale; the
  // constructor's initialiser sees to that.
  std::setlocale(LC_ALL, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

void WriteAll(const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + written, text.size() - written);
    if (n <= 0 && errno != EINTR) {
      return;  // the terminal is gone; nothing more can be shown
    }
    // A short write goes on from where it stopped, and one broken off by a signal is tried again.
    written += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

}  // namespace

bool StandardStreamsAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

Terminal::Terminal() : utf8_(LocaleIsUtf8()) {
  const sigset_t signals = WatchedSignals();
  // A signal left unblocked would take its default action rather than wait to be read from
  // signalFd_.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signalFd_ = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signalFd_ < 0) {
    throw TerminalError(std::string("cannot watch for signals: ") + std::strerror(errno));
  }

  // A constructor that throws gets no destructor call, so the descriptor and the signal mask are
  // put back here.
  const auto refuse = [&](const std::string& why) {
    close(signalFd_);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    const char* term = std::getenv("TERM");
    throw TerminalError(std::string("cannot use the terminal type \"") + (term ? term : "") + "\"" +
                        why);
  };
  set_escdelay(kEscapeDelayMilliseconds);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    refuse("");
  }
  // Without cursor addressing nothing of the screen could be shown.
  if (tigetstr("cup") == nullptr) {
    endwin();
    delscreen(screen);
    refuse(": it cannot place the cursor");
  }
  active_ = true;
  // In raw mode Ctrl-C comes as character 3, which TakeInput looks for, and not as SIGINT.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Makes get_wch return ERR when no input is left, which ends TakeInput's loop.
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  curs_set(0);

  if (has_colors() && start_color() == OK) {
    // Pair numbers reach 1 + 15 * 8 + 7 = 128 here, so more than 128 pairs must exist; the
    // eight-colour numbering stops at 7 * 8 + 7 = 63.
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      colourMode_ = ColourMode::Sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      colourMode_ = ColourMode::Eight;
    }
  }
  const int foregrounds = colourMode_ == ColourMode::Sixteen ? 16
                          : colourMode_ == ColourMode::Eight ? 8
                                                             : 0;
  for (int foreground = 0; foreground < foregrounds; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const Cell cell{' ', static_cast<std::uint8_t>(foreground),
                      static_cast<std::uint8_t>(background), false};
      if (Pair(cell) != 0) {
        init_pair(Pair(cell), static_cast<short>(AnsiColour(foreground) + (foreground & 8)),
                  static_cast<short>(AnsiColour(background)));
      }
    }
  }
  lastPoll_ = Clock::now();
}

Terminal::~Terminal() {
  Restore();
}

void Terminal::Attach(const Console& console) {
  // Kept as a pointer and read again by Draw and Restore, so the console must live until Restore
  // has run.
  console_ = &console;
  drawnValid_ = false;
  Draw();
}

// Sixteen colours: one pair per foreground 0-15 and background 0-7. Eight:
// foreground 0-7 (brightness is A_BOLD), with grey on black in pair 0, the
// terminal's fixed default, and black on black in the pair grey on black
// would have had.
short Terminal::Pair(const Cell& cell) const {
  switch (colourMode_) {
    case ColourMode::Sixteen:
      return static_cast<short>(1 + cell.foreground * 8 + cell.background);
    case ColourMode::Eight: {
      // Grey on black, 7 * 8 + 0 = 56, becomes 0, and black on black, 0, becomes 56; the others
      // keep their number.
      const int pair = (cell.foreground & 7) * 8 + cell.background;
      constexpr int kGreyOnBlack = 7 * 8;
      return static_cast<short>(pair == kGreyOnBlack ? 0 : pair == 0 ? kGreyOnBlack : pair);
    }
    case ColourMode::None:
      break;
  }
  return 0;
}

void Terminal::DrawCell(int row, int column, const Cell& cell) {
  attr_t attributes = cell.blink ? A_BLINK : A_NORMAL;
  if (colourMode_ == ColourMode::None) {
    // With no colours to tell backgrounds apart, one that is not black shows as reverse video.
    attributes |= cell.background != 0 ? A_REVERSE : A_NORMAL;
  }
  if (colourMode_ != ColourMode::Sixteen && cell.foreground >= 8) {
    attributes |= A_BOLD;
  }
  const short pair = Pair(cell);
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

void Terminal::DrawNotice() {
  if (noticeShown_) {
    return;
  }
  const std::string notice = "zvsetbmp needs a terminal of at least 80x25; this one is " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) + ".";
  erase();
  mvaddnstr(0, 0, notice.c_str(), COLS);
  curs_set(0);
  refresh();
  noticeShown_ = true;
  // The ncurses window now holds the notice, so drawn_ no longer matches it and the next Draw that
  // fits must start afresh.
  drawnValid_ = false;
}

void Terminal::Draw() {
  if (console_ == nullptr || !active_) {
    return;
  }
  if (LINES < kScreenRows || COLS < kScreenColumns) {
    DrawNotice();
    return;
  }
  if (drawnValid_ && console_->Revision() == drawnRevision_) {
    return;
  }
  if (!drawnValid_) {
    // Also makes the next refresh repaint the whole terminal, whatever ncurses believes is on it.
    clear();
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = console_->At(row, column);
      Cell& drawn = drawn_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      if (!drawnValid_ || drawn != cell) {
        DrawCell(row, column, cell);
        drawn = cell;
      }
    }
  }
  if (console_->CursorVisible()) {
    move(console_->CursorRow() - 1, console_->CursorColumn() - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
  drawnValid_ = true;
  noticeShown_ = false;
  drawnRevision_ = console_->Revision();
  lastDraw_ = Clock::now();
}

void Terminal::TakeSignals() {
  signalfd_siginfo info{};
  while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (info.ssi_signo != SIGWINCH) {
      // SIGTERM, 15, gives exit status 143.
      throw Interrupted{128 + static_cast<int>(info.ssi_signo)};
    }
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      // With SIGWINCH blocked, ncurses does not learn of the new size by itself; this call also
      // updates the LINES and COLS that Draw checks.
      resizeterm(size.ws_row, size.ws_col);
    }
    Redraw();
  }
}

void Terminal::Redraw() {
  drawnValid_ = false;
  noticeShown_ = false;
  Draw();
}

void Terminal::TakeInput() {
  wint_t value = 0;
  int kind = 0;
  // Reads until nothing is left, because poll would not wake for a key that ncurses already holds
  // in its own buffer.
  while ((kind = get_wch(&value)) != ERR) {
    if (kind == KEY_CODE_YES && value == KEY_RESIZE) {
      Redraw();
      continue;
    }
    std::string key = DosKeyFor(static_cast<std::uint32_t>(value), kind == KEY_CODE_YES);
    if (key.size() == 1 && key[0] == kCtrlC) {
      throw Interrupted{kInterruptStatus};
    }
    // Keys typed while the screen cannot be shown would act unseen.
    if (!key.empty() && !noticeShown_) {
      keys_.push_back(std::move(key));
    }
  }
}

void Terminal::Poll(int timeoutMilliseconds) {
  std::array<pollfd, 2> watched = {{{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}}};
  const int ready = poll(watched.data(), watched.size(), timeoutMilliseconds);
  if (ready < 0 && errno != EINTR) {
    throw Interrupted{128 + SIGHUP};
  }
  if (ready > 0 && (watched[1].revents & POLLIN) != 0) {
    // Signals come first, so that a run ended by one reports its status rather than the hang-up's
    // below.
    TakeSignals();
  }
  // A terminal that has gone away also reports input, which reads as nothing.
  if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw Interrupted{128 + SIGHUP};
  }
  // Also after EINTR (a stopped run resumed, for instance).
  if (ready != 0) {
    TakeInput();
  }
}

// Keeps a program that asks for keys in a tight loop from making a system call each time; a key
// may be noticed about 3 ms late.
void Terminal::PollWhenDue() {
  const Clock::time_point now = Clock::now();
  if (now - lastPoll_ >= kPollInterval) {
    lastPoll_ = now;
    Poll(0);
  }
}

void Terminal::Pump() {
  PollWhenDue();
  // lastDraw_ moves only when Draw has painted, so after a quiet spell the first change shows at
  // the next Pump.
  if (Clock::now() - lastDraw_ >= kDrawInterval) {
    Draw();
  }
}

// The screen is shown by Pump and AwaitKey, after the program has drawn what
// it is about to do, not here before it.
std::string Terminal::ReadKey() {
  if (keys_.empty()) {
    PollWhenDue();
  }
  if (keys_.empty()) {
    return {};
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void Terminal::AwaitKey() {
  while (keys_.empty()) {
    // Drawn again each round, as a resize or a dropped key can end Poll with nothing queued. The
    // key that ends the loop stays queued for ReadKey.
    Draw();
    Poll(-1);
  }
}

void Terminal::Tone(double /*hertz*/, double /*ticks*/) {
  if (active_) {
    beep();
  }
}

void Terminal::Restore() {
  if (!active_) {
    return;
  }
  // Draw and Tone check this, so neither touches ncurses after endwin.
  active_ = false;
  endwin();
  if (console_ != nullptr) {
    // Must follow endwin, which may switch the terminal away from the screen ncurses drew on.
    WriteAll(ScreenDump(*console_, utf8_, COLS, LINES));
  }
  std::fflush(stdout);
  close(signalFd_);
  signalFd_ = -1;
}

}  // namespace platform

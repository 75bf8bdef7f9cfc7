#include "platform/terminal/terminaldisplay.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal/cursesapi.h"
#include "platform/terminal/sgrmouse.h"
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

TerminalSize CursesSize() {
  return {LINES, COLS};
}

bool ScreenFits() {
  return LINES >= kScreenRows && COLS >= kScreenColumns;
}

}  // namespace

bool StandardStreamsAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalDisplay::TerminalDisplay(const TerminalDevice& device)
    : outputFd_(fileno(device.output)), utf8_(LocaleIsUtf8()), curses_(device) {
  Write(sizeRequest_.Ask(CursesSize()));
}

void TerminalDisplay::Write(std::string_view text) const {
  WriteAll(outputFd_, text);
}

void TerminalDisplay::DrawCell(int row, int column, const Cell& cell) {
  const CellLook look = LookOf(cell, pairs_.Depth());
  const attr_t attributes = (look.blink ? A_BLINK : A_NORMAL) | (look.bold ? A_BOLD : A_NORMAL) |
                            (look.reverse ? A_REVERSE : A_NORMAL);
  const short pair = pairs_.Of(look);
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
  drawn_.Forget();
}

void TerminalDisplay::Show(const Console& console) {
  screen_.Take(console);
  Draw();
}

void TerminalDisplay::Refresh(const Console& console) {
  if (Clock::now() - lastDraw_ >= kDrawInterval) {
    Show(console);
  }
}

void TerminalDisplay::Draw() {
  lastDraw_ = Clock::now();
  if (!curses_.Holds() || !screen_.Taken()) {
    return;
  }
  if (!ScreenFits()) {
    DrawNotice();
    return;
  }
  const bool repainted = !drawn_.Known();
  if (repainted) {
    clear();
  }
  drawn_.Update(screen_.Cells(),
                [this](int row, int column, const Cell& cell) { DrawCell(row, column, cell); });
  move(screen_.CursorRow() - 1, screen_.CursorColumn() - 1);
  curs_set(screen_.CursorVisible() ? 1 : 0);
  refresh();
  DrawBeside(repainted);
  DrawTitle();
  noticeShown_ = false;
}

// Only with sixteen colours is every cell of the DOS screen in a colour
// pair of its own, so that curses never clears or shifts a row's end, where
// the panel stands without its knowledge.
bool TerminalDisplay::ShowBeside(BesideSource& source) {
  if (pairs_.Depth() == ColourDepth::Sixteen) {
    beside_.emplace(source, ChooseBesideColours(std::getenv("COLORTERM"), COLORS, utf8_));
  }
  return beside_.has_value();
}

void TerminalDisplay::DrawBeside(bool repainted) {
  if (beside_) {
    Write(beside_->Update(screen_.Beside(), COLS, repainted));
  }
}

// The search line goes in the title where it has no room beside the screen.
void TerminalDisplay::DrawTitle() {
  const bool besideHasRoom = beside_ && BesideDisplay::Fits(COLS);
  Write(title_.Update(besideHasRoom ? std::nullopt : screen_.Beside().search));
}

void TerminalDisplay::SetMouseReporting(bool on) const {
  Write(on ? kMouseReportingOn : kMouseReportingOff);
}

void TerminalDisplay::ReportMouse(bool on) {
  const bool report = on && mouseAllowed_;
  if (report != mouseReported_ && curses_.Holds()) {
    SetMouseReporting(report);
  }
  mouseReported_ = report;
}

void TerminalDisplay::TakeBesideWake() {
  if (!beside_) {
    return;
  }
  beside_->Source().TakeWake();
  if (curses_.Holds() && drawn_.Known()) {
    DrawBeside(false);
  }
}

void TerminalDisplay::Resize(int rows, int columns) {
  resizeterm(rows, columns);
  drawn_.Forget();
  noticeShown_ = false;
  Draw();
}

void TerminalDisplay::Suspend() {
  if (curses_.Holds()) {
    SetMouseReporting(false);
    Write(title_.Update(std::nullopt));
  }
  curses_.Suspend();
}

void TerminalDisplay::Continue() {
  if (!curses_.Holds()) {
    return;
  }
  curses_.Resume();
  if (mouseReported_) {
    SetMouseReporting(true);
  }
  drawn_.Forget();
  noticeShown_ = false;
  Draw();
}

void TerminalDisplay::Tone(double /*hertz*/, double /*ticks*/) {
  if (curses_.Holds()) {
    beep();
  }
}

void TerminalDisplay::Close(const Console& console, RunEnding ending) {
  if (!curses_.Holds()) {
    return;
  }
  SetMouseReporting(false);
  Write(title_.Update(std::nullopt));
  curses_.Release();
  const SizeRequest::Ending left = sizeRequest_.GiveBack(CursesSize());
  Write(left.request +
        ScreenDump(console, DumpTerminal{utf8_, pairs_.Depth(), left.size.columns, left.size.rows},
                   ending));
}

}  // namespace platform

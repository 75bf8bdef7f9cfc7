#include "platform/terminal/terminaldisplay.h"

#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/terminal/cursesapi.h"
#include "platform/terminal/endwatch.h"
#include "platform/terminal/sizenotice.h"
#include "platform/terminal/terminalcells.h"
#include "platform/terminal/terminalwrite.h"

namespace platform {

namespace {

constexpr auto kDrawInterval = std::chrono::milliseconds(33);

bool LocaleIsUtf8() {
  std::setlocale(LC_ALL, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

TerminalSize CursesSize() {
  return {LINES, COLS};
}

bool ScreenFits() {
  return LINES >= kScreenRows && COLS >= kScreenColumns;
}

// A terminal's answers come within milliseconds; one that does not answer
// costs the start no more than this.
constexpr std::chrono::milliseconds kAnswerWait(100);

// Ctrl-C and the signals that end the run wait while the terminal is asked,
// which it is in the program's modes; one that came meanwhile is left
// pending for the input, which takes them next.
ColourReplies AskColours(const TerminalDevice& device) {
  const char* term = device.type != nullptr ? device.type : std::getenv("TERM");
  if (!WorthAskingColours(term, std::getenv("COLORTERM"))) {
    return {};
  }
  const sigset_t ending = EndingSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  ColourReplies replies =
      AskTerminalColours(fileno(device.input), fileno(device.output), kAnswerWait);
  sigset_t pending;
  sigpending(&pending);
  sigset_t came;
  sigandset(&came, &pending, &ending);
  if (sigisemptyset(&came) == 1) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  return replies;
}

}  // namespace

bool StandardStreamsAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalDisplay::TerminalDisplay(const TerminalDevice& device)
    : outputFd_(fileno(device.output)),
      utf8_(LocaleIsUtf8()),
      curses_(device),
      answers_(AskColours(device)),
      cursesDepth_(CursesColourDepth()),
      depth_(NoColourAsked()
                 ? ColourDepth::Monochrome
                 : ChooseColourDepth(cursesDepth_, std::getenv("COLORTERM"), answers_.depth)),
      pairs_(cursesDepth_) {
  if (depth_ > cursesDepth_) {
    writer_.emplace(depth_, utf8_, curses_.LineDrawing());
  }
  Write(sizeRequest_.Ask(CursesSize()));
}

std::string TerminalDisplay::TakeTypeAhead() {
  return std::exchange(answers_.typeAhead, {});
}

void TerminalDisplay::Write(std::string_view text) const {
  WriteAll(outputFd_, text);
}

void TerminalDisplay::DrawCell(int row, int column, const Cell& cell) {
  const CellLook look = LookOf(cell, pairs_.Depth());
  const attr_t attributes = (look.blink ? A_BLINK : A_NORMAL) | (look.bold ? A_BOLD : A_NORMAL) |
                            (look.reverse ? A_REVERSE : A_NORMAL);
  const short pair = pairs_.Of(cell);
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
  clear();  // what curses did not draw too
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
  if (writer_) {
    refresh();  // the clearing before the cells
    drawn_.Update(screen_.Cells(), [this](int row, int column, const Cell& cell) {
      writer_->Put(row, column, cell);
    });
    Write(writer_->Take());
  } else {
    drawn_.Update(screen_.Cells(),
                  [this](int row, int column, const Cell& cell) { DrawCell(row, column, cell); });
  }
  PlaceCursor();
  refresh();
  DrawBeside(repainted);
  noticeShown_ = false;
}

// The cursor where the console has it; one that cannot be hidden waits in
// the terminal's bottom right cell, out of the way.
void TerminalDisplay::PlaceCursor() {
  curs_set(screen_.CursorVisible() ? 1 : 0);
  if (screen_.CursorVisible() || curses_.HidesCursor()) {
    move(screen_.CursorRow() - 1, screen_.CursorColumn() - 1);
  } else {
    move(LINES - 1, COLS - 1);
  }
}

// Only where every cell of the DOS screen is in a colour pair of its own
// (16 colours or more), or not drawn by curses at all, does curses never
// clear or shift a row's end, where the panel stands without its knowledge.
bool TerminalDisplay::ShowBeside(BesideSource& source) {
  if (depth_ >= ColourDepth::Sixteen) {
    beside_.emplace(source, ChooseBesideColours(depth_, utf8_), WhyNoPicture(depth_, utf8_));
  }
  return beside_.has_value();
}

void TerminalDisplay::DrawBeside(bool repainted) {
  if (beside_) {
    Write(beside_->Update(screen_.Beside(), COLS, repainted));
  }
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
  curses_.Suspend();
}

void TerminalDisplay::Continue() {
  if (!curses_.Holds()) {
    return;
  }
  curses_.Resume();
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
  curses_.Release();
  const SizeRequest::Ending left = sizeRequest_.GiveBack(CursesSize());
  Write(left.request + ScreenDump(console,
                                  DumpTerminal{utf8_, depth_, left.size.columns, left.size.rows,
                                               curses_.HasOwnScreen(), curses_.LineDrawing()},
                                  ending));
}

}  // namespace platform

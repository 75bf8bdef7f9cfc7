#include "platform/terminal/terminaldisplay.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/cursesapi.h"
#include "tests/fakes.h"

namespace {

// A display on a terminal of a type and size, in a UTF-8 locale or not,
// that writes into a temporary file.
class DisplayOn {
 public:
  DisplayOn(const char* type, int columns, int rows, bool utf8, const char* colorterm = nullptr) {
    if (colorterm != nullptr) {
      setenv("COLORTERM", colorterm, 1);
    } else {
      unsetenv("COLORTERM");
    }
    setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("LC_ALL", utf8 ? "C.UTF-8" : "C", 1);
    input_ = std::fopen("/dev/null", "r");
    output_ = std::tmpfile();
    display.emplace(platform::TerminalDevice{input_, output_, type});
  }
  ~DisplayOn() {
    display.reset();
    std::fclose(input_);
    std::fclose(output_);
    unsetenv("COLUMNS");
    unsetenv("LINES");
    unsetenv("LC_ALL");
    unsetenv("COLORTERM");
    std::setlocale(LC_ALL, "C");
  }
  DisplayOn(const DisplayOn&) = delete;
  DisplayOn& operator=(const DisplayOn&) = delete;

  // All the display has written to the terminal.
  std::string Output() const {
    std::string text;
    std::rewind(output_);
    for (int c = std::fgetc(output_); c != EOF; c = std::fgetc(output_)) {
      text.push_back(static_cast<char>(c));
    }
    return text;
  }

  std::optional<platform::TerminalDisplay> display;

 private:
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
};

// What curses holds for a screen cell (row and column from 1).
struct Drawn {
  wchar_t character;
  attr_t attributes;
  short foreground;
  short background;
};

Drawn DrawnAt(int row, int column) {
  cchar_t cell;
  mvin_wch(row - 1, column - 1, &cell);
  wchar_t text[CCHARW_MAX + 1] = {};
  attr_t attributes = 0;
  short pair = 0;
  getcchar(&cell, text, &attributes, &pair, nullptr);
  short foreground = -1;
  short background = -1;
  pair_content(pair, &foreground, &background);
  return Drawn{text[0], attributes, foreground, background};
}

// Row 1: white on blue (a box's text), grey on black, bright red blinking on
// grey, black on grey; then a double and a single frame corner.
void DrawSample(platform::Console& console) {
  console.SetColour(15, 1);
  console.PrintText("W");
  console.SetColour(7, 0);
  console.PrintText("g");
  console.SetColour(28, 7);
  console.PrintText("r");
  console.SetColour(0, 7);
  console.PrintText("b");
  console.SetColour(9, 1);
  console.PrintText("\xC9\xDA");
}

TEST(TerminalDisplayTest, DrawsInTheColoursAndCharactersTheTerminalHas) {
  struct Expected {
    int column;
    wchar_t character;
    short foreground;
    short background;
    attr_t attributes;  // of bold, blink, reverse and the line-drawing set
  };
  struct Case {
    const char* type;
    bool utf8;
    std::vector<Expected> cells;
  };
  constexpr attr_t kPlain = A_NORMAL;
  const std::vector<Case> cases = {
      // VGA's colours as the nearest of the cube and the grey ramp.
      {"xterm-256color",
       true,
       {{1, L'W', 231, 19, kPlain},
        {2, L'g', 248, 16, kPlain},
        {3, L'r', 203, 248, A_BLINK},
        {4, L'b', 16, 248, kPlain},
        {5, L'╔', 63, 19, kPlain},
        {6, L'┌', 63, 19, kPlain}}},
      {"xterm-16color",
       true,
       {{1, L'W', 15, 4, kPlain},
        {2, L'g', 7, 0, kPlain},
        {3, L'r', 9, 7, A_BLINK},
        {4, L'b', 0, 7, kPlain},
        {5, L'╔', 12, 4, kPlain},
        {6, L'┌', 12, 4, kPlain}}},
      {"xterm",
       true,
       {{1, L'W', 7, 4, A_BOLD},
        {2, L'g', 7, 0, kPlain},
        {3, L'r', 1, 7, A_BOLD | A_BLINK},
        {4, L'b', 0, 7, kPlain},
        {5, L'╔', 4, 4, A_BOLD},
        {6, L'┌', 4, 4, A_BOLD}}},
      {"vt100",
       false,
       {{1, L'W', -1, -1, A_BOLD | A_REVERSE},
        {2, L'g', -1, -1, kPlain},
        {3, L'r', -1, -1, A_BOLD | A_BLINK | A_REVERSE},
        {4, L'b', -1, -1, A_REVERSE},
        {5, L'l', -1, -1, A_BOLD | A_REVERSE | A_ALTCHARSET},
        {6, L'l', -1, -1, A_BOLD | A_REVERSE | A_ALTCHARSET}}},
  };
  constexpr attr_t kLooks = A_BOLD | A_BLINK | A_REVERSE | A_ALTCHARSET;
  for (const Case& c : cases) {
    DisplayOn terminal(c.type, 80, 25, c.utf8);
    testing_support::FakeConsole fake;
    DrawSample(fake.console);
    terminal.display->Show(fake.console);
    for (const Expected& e : c.cells) {
      const Drawn drawn = DrawnAt(1, e.column);
      EXPECT_EQ(drawn.character, e.character) << c.type << " column " << e.column;
      EXPECT_EQ(drawn.attributes & kLooks, e.attributes) << c.type << " column " << e.column;
      if (e.foreground >= 0) {
        EXPECT_EQ(drawn.foreground, e.foreground) << c.type << " column " << e.column;
        EXPECT_EQ(drawn.background, e.background) << c.type << " column " << e.column;
      }
    }
  }
}

// Where the terminal shows 24-bit colour, the cells are VGA's colours,
// drawn by the display itself, the cursor and colours curses knows kept;
// without UTF-8 the frames come from the terminal's line-drawing set.
TEST(TerminalDisplayTest, DrawsVgaColoursWhereTheTerminalShows24BitColour) {
  const std::string cells =
      "\x1b[1;1H\x1b[0;38;2;255;255;255;48;2;0;0;170mW\x1b[0;38;2;170;170;170;48;2;0;0;0mg"
      "\x1b[0;38;2;255;85;85;48;2;170;170;170;5mr\x1b[0;38;2;0;0;0;48;2;170;170;170mb"
      "\x1b[0;38;2;85;85;255;48;2;0;0;170m";
  for (const bool utf8 : {true, false}) {
    DisplayOn terminal("xterm-256color", 80, 25, utf8, "truecolor");
    testing_support::FakeConsole fake;
    DrawSample(fake.console);
    terminal.display->Show(fake.console);
    const std::string output = terminal.Output();
    const std::string plain = "\x1b[0;38;2;170;170;170;48;2;0;0;0m";
    const std::string frames =
        utf8 ? "╔┌" + plain + " " : "\x1b(0ll" + plain + "\x1b(B ";  // the set left before a blank
    EXPECT_NE(output.find(cells + frames), std::string::npos) << output;
    EXPECT_EQ(DrawnAt(1, 1).character, L' ') << "curses drew nothing";
    terminal.display->Close(fake.console, platform::RunEnding::Planned);
    EXPECT_GE(terminal.Output().rfind("\x1b[0;38;2;255;255;255;48;2;0;0;170mW"), output.size())
        << "the last screen in the same colours";
  }
}

// A cursor that cannot be hidden (vt100 has no civis) waits between keys in
// the terminal's bottom right cell, not over the screen's text.
TEST(TerminalDisplayTest, ACursorThatCannotBeHiddenWaitsBottomRight) {
  struct Case {
    const char* type;
    int row;  // from 0, as curses counts
    int column;
  };
  const std::vector<Case> cases = {{"vt100", 29, 99}, {"xterm-256color", 1, 3}};
  for (const Case& c : cases) {
    DisplayOn terminal(c.type, 100, 30, true);
    testing_support::FakeConsole fake;
    fake.console.Locate(2, 4);
    fake.console.PrintText(">");
    fake.console.Locate(2, 4);
    terminal.display->Show(fake.console);
    EXPECT_EQ(getcury(curscr), c.row) << c.type;
    EXPECT_EQ(getcurx(curscr), c.column) << c.type;
  }
}

TEST(TerminalDisplayTest, LeavesTheScreenInTheColoursTheTerminalHas) {
  struct Case {
    const char* type;
    std::string boxText;  // how the white-on-blue cell is left
    bool brightColours;
  };
  const std::vector<Case> cases = {
      {"xterm-16color", "\x1b[0;97;44mW", true},
      {"xterm-256color", "\x1b[0;38;5;231;48;5;19mW", false},
      {"xterm", "\x1b[0;1;37;44mW", false},
      {"vt100", "\x1b[0;1;7mW", false},
  };
  for (const Case& c : cases) {
    DisplayOn terminal(c.type, 80, 25, true);
    testing_support::FakeConsole fake;
    DrawSample(fake.console);
    terminal.display->Show(fake.console);
    terminal.display->Close(fake.console, platform::RunEnding::Planned);
    const std::string output = terminal.Output();
    const std::string dump = output.substr(output.rfind("\x1b[H\x1b[2J"));
    EXPECT_NE(dump.find(c.boxText), std::string::npos) << c.type << ": " << dump;
    EXPECT_EQ(dump.find(";9"), c.brightColours ? dump.find(";97;44m") : std::string::npos)
        << c.type << ": " << dump;
  }
}

TEST(TerminalDisplayTest, ASmallTerminalIsAskedToGrowShowsTheNoticeAndGetsItsSizeBack) {
  DisplayOn terminal("xterm-256color", 80, 24, true);
  EXPECT_NE(terminal.Output().find("\x1b[8;25;80t"), std::string::npos);
  testing_support::FakeConsole fake;
  fake.console.PrintText("hidden");
  terminal.display->Show(fake.console);
  EXPECT_FALSE(terminal.display->ShowsScreen());
  EXPECT_EQ(DrawnAt(1, 1).character, L'z');

  // The terminal grants it; at the end it gets its own size back.
  terminal.display->Resize(25, 80);
  EXPECT_TRUE(terminal.display->ShowsScreen());
  EXPECT_EQ(DrawnAt(1, 1).character, L'h');
  terminal.display->Close(fake.console, platform::RunEnding::Planned);
  const std::string output = terminal.Output();
  EXPECT_NE(output.find("\x1b[8;24;80t\x1b[0m"), std::string::npos);
}

}  // namespace

// The mouse is reported while the program asks for it, and never while the
// terminal is the shell's: not over a stop, not after the end; with the
// mouse left to the terminal, never. The search line goes in the title of a
// terminal with no room beside the screen.
TEST(TerminalDisplayModesTest, MouseReportingAndTheSearchTitleFollowTheProgram) {
  const std::string on = "\x1b[?1000h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1000l";
  const auto modes = [&](const std::string& output) {
    std::string seen;
    for (std::size_t at = 0; (at = output.find("\x1b[?100", at)) != std::string::npos; at += 8) {
      seen += output.compare(at, on.size(), on) == 0 ? "+" : "";
      seen += output.compare(at, off.size(), off) == 0 ? "-" : "";
    }
    return seen;
  };
  {
    DisplayOn terminal("xterm-256color", 80, 25, true);
    testing_support::FakeConsole fake;
    terminal.display->ReportMouse(true);
    terminal.display->Suspend();
    terminal.display->Continue();
    terminal.display->ReportMouse(false);
    terminal.display->ReportMouse(true);
    fake.console.SetBeside({{}, {}, "/grumpy"});
    terminal.display->Show(fake.console);
    fake.console.SetBeside({});
    terminal.display->Show(fake.console);
    terminal.display->Close(fake.console, platform::RunEnding::Planned);
    const std::string output = terminal.Output();
    EXPECT_EQ(modes(output), "+-+-+-") << "on, the stop, on, off, on, the end";
    const auto title = output.find("\x1b[22;0t\x1b]2;zvsetbmp /grumpy\a");
    ASSERT_NE(title, std::string::npos);
    EXPECT_NE(output.find("\x1b[23;0t", title), std::string::npos) << "the title given back";
  }
  {
    DisplayOn terminal("xterm-256color", 80, 25, true);
    testing_support::FakeConsole fake;
    terminal.display->LeaveMouseToTerminal();
    terminal.display->ReportMouse(true);
    terminal.display->Suspend();
    terminal.display->Continue();
    terminal.display->Close(fake.console, platform::RunEnding::Planned);
    EXPECT_EQ(modes(terminal.Output()), "--") << "only switched off, as a stop and the end do";
  }
}

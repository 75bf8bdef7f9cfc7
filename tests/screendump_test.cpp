#include "platform/screendump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/fakes.h"

namespace {

const std::string kStart = "\x1b[0m\x1b[H\x1b[2J";
const std::string kReset = "\x1b[0m";

TEST(ScreenDumpTest, ShowsTheRowsDownToTheCursorAndPlacesIt) {
  struct Case {
    const char* name;
    std::function<void(platform::Console&)> draw;
    bool utf8;
    int width;
    int height;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"colours change only where the cells do",
       [](platform::Console& c) {
         c.SetColour(15, 1);
         c.PrintText("Hi");
         c.SetColour(9);
         c.PrintText("!");
         c.SetColour(7, 0);
         c.PrintLine();
         c.PrintLine("x");
       },
       true, 80, 25,
       kStart + "\x1b[0;97;44mHi\x1b[0;94;44m!" + kReset + "\r\n\x1b[0;37;40mx" + kReset + "\r\n" +
           kReset + "\x1b[3;1H"},
      {"the cursor's column is kept; rows below it are left out",
       [](platform::Console& c) {
         c.PrintLine("one");
         c.PrintText("two");
         c.Locate(5, 1);
         c.PrintLine("below");
         c.Locate(2, 4);
       },
       true, 80, 25,
       kStart + "\x1b[0;37;40mone" + kReset + "\r\n\x1b[0;37;40mtwo" + kReset + "\x1b[2;4H"},
      {"coloured blanks at a row's end stay, a blinking foreground blinks",
       [](platform::Console& c) {
         c.SetColour(31, 4);
         c.PrintText("a ");
       },
       true, 80, 25, kStart + "\x1b[0;97;41;5ma " + kReset + "\x1b[1;3H"},
      {"CP437 as UTF-8, or as ASCII", [](platform::Console& c) { c.PrintText("\xC9\xCD\xBB\xFB"); },
       true, 80, 25, kStart + "\x1b[0;37;40m╔═╗√" + kReset + "\x1b[1;5H"},
      {"CP437 as ASCII", [](platform::Console& c) { c.PrintText("\xC9\xCD\xBB\xFB"); }, false, 80,
       25, kStart + "\x1b[0;37;40m+=+v" + kReset + "\x1b[1;5H"},
      {"a narrow and low terminal gets what fits, ending at the cursor's row",
       [](platform::Console& c) {
         c.PrintLine("first");
         c.PrintLine("second row");
         c.PrintText("third row");
       },
       true, 6, 2,
       kStart + "\x1b[0;37;40msecond" + kReset + "\r\n\x1b[0;37;40mthird" + kReset + "\x1b[2;6H"},
  };
  for (const Case& c : cases) {
    testing_support::FakeConsole fake;
    c.draw(fake.console);
    EXPECT_EQ(platform::ScreenDump(fake.console, c.utf8, c.width, c.height), c.expected) << c.name;
  }
}

}  // namespace

/*
 * Checks, byte for byte, the escape sequences that draw a 25-row panel to the right of an
 * 80-column screen. The helpers build the expected text from a row start plus what the row shows,
 * wrapped in a cursor save and restore, and BesideText is compared with whole panels made that
 * way. The display tests then lead one BesideDisplay through a series of views, with FakeSource
 * supplying the panels. Each Update is judged by what the earlier calls left on the screen, so the
 * order of the calls within those tests matters.
 */
#include "platform/terminal/besidedisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::BesideColours;
using platform::BesidePanel;
using platform::BesideText;
using platform::Rgb;

// UTF-8 for the upper half block, U+2580: the foreground colours a cell's upper pixel and the
// background its lower one. It must stand above the picture rows built from it, since strings like
// these are initialised in the order of their definitions.
const std::string kHalfBlock = "\xE2\x96\x80";
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kGrey{128, 128, 128};

// DOS grey on black in each kind of colours.
std::string Plain(BesideColours colours) {
  switch (colours) {
    case BesideColours::TrueColour:
      return "\x1b[0;38;2;170;170;170;48;2;0;0;0m";
    case BesideColours::Palette256:
      // Entry 248 is the grey ramp's 8 + 10 * 16 = 168, nearer to 170 than the cube's 175; entry
      // 16 is the cube's black.
      return "\x1b[0;38;5;248;48;5;16m";
    case BesideColours::None:
      break;
  }
  return "\x1b[0;37;40m";
}

// What every row of the panel's text begins with: the cursor at column 81,
// DOS grey on black, the row cleared to its end and the blank column.
std::string RowStart(int row, BesideColours colours) {
  // The colours come before the erase, so that terminals which erase with the current background
  // fill the row with black. The space then takes column 81, and what the row shows begins at
  // column 82.
  return "\x1b[" + std::to_string(row) + ";81H" + Plain(colours) + "\x1b[K ";
}

// The text of a panel whose rows after the given ones are left blank.
std::string PanelOf(const std::vector<std::string>& rows,
                    BesideColours colours = BesideColours::TrueColour) {
  // ESC 7 saves the cursor and the ESC 8 at the end restores it, so drawing the panel does not
  // move it. The literal is split because a hex escape takes in every hex digit after it: joined,
  // the 7 would become part of the number.
  std::string text =
      "\x1b"
      "7";
  for (int row = 1; row <= 25; ++row) {
    // Rows with nothing to show get their start too, which wipes whatever stood there before.
    text += RowStart(row, colours);
    if (row <= static_cast<int>(rows.size())) {
      text += rows[static_cast<std::size_t>(row - 1)];
    }
  }
  return text +
         "\x1b[0m\x1b"
         "8";
}

// The text of the rows given, each row's number with what it shows: the
// rows that changed.
std::string RowsOf(const std::vector<std::pair<int, std::string>>& rows) {
  std::string text =
      "\x1b"
      "7";
  for (const auto& [row, shown] : rows) {
    // Each row sets its own position and colours, so rows can be left out without upsetting those
    // that follow.
    text += RowStart(row, BesideColours::TrueColour) + shown;
  }
  return text +
         "\x1b[0m\x1b"
         "8";
}

// The two rows of SmallPanel's picture in 24-bit colour.
const std::string kPictureRow1 = "\x1b[38;2;255;0;0;48;2;0;0;255m" + kHalfBlock + kHalfBlock +
                                 "\x1b[38;2;128;128;128;48;2;255;0;0m" + kHalfBlock +
                                 Plain(BesideColours::TrueColour);
// The third cell sends a foreground only, because the black background set for the first two still
// holds. Black also stands in for the lower pixels this row lacks.
const std::string kPictureRow2 = "\x1b[38;2;0;0;255;48;2;0;0;0m" + kHalfBlock + kHalfBlock +
                                 "\x1b[38;2;255;0;0m" + kHalfBlock +
                                 Plain(BesideColours::TrueColour);

// Three pixels wide and three high: two rows of half blocks, the last
// with no lower pixels.
BesidePanel SmallPanel() {
  BesidePanel panel;
  // Each pair is a cell's upper and lower pixel. The first two cells of a row are alike, which
  // shows that a run of equal cells gets its colours once.
  panel.picture = {{{kRed, kBlue}, {kRed, kBlue}, {kGrey, kRed}},
                   {{kBlue, std::nullopt}, {kBlue, std::nullopt}, {kRed, std::nullopt}}};
  panel.lines = {"3 x 3 pixels", "24 bits per pixel"};
  return panel;
}

TEST(BesideTextTest, DrawsHalfBlocksThenTheLinesAfterABlankRow) {
  const BesidePanel panel = SmallPanel();
  struct Case {
    const char* name;
    BesideColours colours;
    std::vector<std::string> rows;
    std::string why;
  };
  const std::string trueBlack = Plain(BesideColours::TrueColour);
  const std::string cubeBlack = Plain(BesideColours::Palette256);
  // In the palette red is 16 + 36 * 5 = 196, blue 16 + 5 = 21 and the grey 128 is 232 + 12 = 244,
  // all held exactly. The empty string is the blank row under the picture; without a picture there
  // is no such row, and a reason, if given, takes the first row.
  const std::vector<Case> cases = {
      {"24-bit colour",
       BesideColours::TrueColour,
       {"\x1b[38;2;255;0;0;48;2;0;0;255m" + kHalfBlock + kHalfBlock +
            "\x1b[38;2;128;128;128;48;2;255;0;0m" + kHalfBlock + trueBlack,
        "\x1b[38;2;0;0;255;48;2;0;0;0m" + kHalfBlock + kHalfBlock + "\x1b[38;2;255;0;0m" +
            kHalfBlock + trueBlack,
        "", "3 x 3 pixels", "24 bits per pixel"},
       ""},
      {"256 colours",
       BesideColours::Palette256,
       {"\x1b[38;5;196;48;5;21m" + kHalfBlock + kHalfBlock + "\x1b[38;5;244;48;5;196m" +
            kHalfBlock + cubeBlack,
        "\x1b[38;5;21;48;5;16m" + kHalfBlock + kHalfBlock + "\x1b[38;5;196m" + kHalfBlock +
            cubeBlack,
        "", "3 x 3 pixels", "24 bits per pixel"},
       ""},
      {"no picture: the lines from the top",
       BesideColours::None,
       {"3 x 3 pixels", "24 bits per pixel"},
       ""},
      {"no picture, and why",
       BesideColours::None,
       {"No picture in the terminal's 16 colours", "3 x 3 pixels", "24 bits per pixel"},
       "No picture in the terminal's 16 colours"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BesideText(&panel, 82, c.colours, c.why), PanelOf(c.rows, c.colours)) << c.name;
  }
  EXPECT_EQ(BesideText(nullptr, 82, BesideColours::TrueColour), PanelOf({})) << "clearing only";
}

// Lines above the picture after a blank row, the footer on the last row
// whatever stands there, and nothing past the last row.
TEST(BesideTextTest, PutsTheHeadingAboveAndTheFooterOnTheLastRow) {
  BesidePanel panel = SmallPanel();
  panel.heading = {"Sunset At The Lake.bmp", "/pics"};
  panel.footer = "/lake";
  std::vector<std::string> rows = {
      "Sunset At The Lake.bmp", "/pics", "", kPictureRow1, kPictureRow2, "", "3 x 3 pixels",
      "24 bits per pixel"};
  rows.resize(25);
  rows[24] = "/lake";
  EXPECT_EQ(BesideText(&panel, 82, BesideColours::TrueColour), PanelOf(rows));

  // Thirty lines are more than the panel holds: 24 of them stay and the footer takes row 25.
  BesidePanel tall;
  tall.heading = std::vector<std::string>(30, "line");
  tall.footer = "/x";
  std::vector<std::string> cut(24, "line");
  cut.push_back("/x");
  EXPECT_EQ(BesideText(&tall, 82, BesideColours::TrueColour), PanelOf(cut));
}

// Panels made when the test says so; every request is recorded.
class FakeSource : public platform::BesideSource {
 public:
  std::optional<BesidePanel> Panel(const platform::BesideFile& file, int columns) override {
    // Recorded before the lookup, so a request that finds no panel counts as well.
    asked.emplace_back(file.dosPath, columns);
    const auto found = ready.find({file.dosPath, columns});
    return found != ready.end() ? std::optional(found->second) : std::nullopt;
  }
  // No descriptor to wait on: the tests call Update themselves.
  int WakeFd() const override { return -1; }
  void TakeWake() override {}

  // The width is part of the key, so a panel made for 31 columns does not answer a request for 51.
  std::map<std::pair<std::string, int>, BesidePanel> ready;
  std::vector<std::pair<std::string, int>> asked;
};

TEST(BesideDisplayTest, DrawsOnlyWhatChangedAndOnlyWhereThereIsRoom) {
  FakeSource source;
  platform::BesideDisplay display(source, BesideColours::TrueColour);
  const platform::BesideView withFile{{}, {"C:\\PICS\\A.BMP", {}}, std::nullopt};
  const platform::BesideView nothing;
  const BesidePanel panel = SmallPanel();
  const std::string drawn = BesideText(&panel, 82, BesideColours::TrueColour);
  const std::string cleared = BesideText(nullptr, 82, BesideColours::TrueColour);

  // The panel needs 31 columns beyond the screen's 80 and the blank one, so 112 is the first width
  // with room. At 111 the source is not even asked.
  EXPECT_EQ(display.Update(withFile, 111, false), "") << "80 + 31 columns: no room";
  EXPECT_TRUE(source.asked.empty());

  EXPECT_EQ(display.Update(withFile, 112, false), cleared) << "not made yet: a blank panel";
  EXPECT_EQ(source.asked.back(), std::make_pair(withFile.file.dosPath, 31));
  EXPECT_EQ(display.Update(withFile, 112, false), "") << "still not made";

  // The view stays the same from here on; the next Update must find the panel by asking the source
  // again.
  source.ready[{withFile.file.dosPath, 31}] = panel;
  // Row 3 and rows 6 to 25 are blank before and after, so they are not sent.
  EXPECT_EQ(
      display.Update(withFile, 112, false),
      RowsOf({{1, kPictureRow1}, {2, kPictureRow2}, {4, "3 x 3 pixels"}, {5, "24 bits per pixel"}}))
      << "made: the rows that are no longer blank";
  EXPECT_EQ(display.Update(withFile, 112, false), "") << "shown already";
  // The last argument says that the terminal lost its contents, so an unchanged panel is sent
  // whole.
  EXPECT_EQ(display.Update(withFile, 112, true), drawn) << "the terminal was cleared";

  EXPECT_EQ(display.Update(nothing, 112, false), cleared) << "the picker is gone";
  EXPECT_EQ(display.Update(nothing, 112, false), "");
  EXPECT_EQ(display.Update(nothing, 112, true), cleared) << "black columns on every screen";

  // 132 - 81 leaves 51 columns. The panel made for 31 is not reused, and the blank one is sent
  // whole although the columns were blank at the old width.
  EXPECT_EQ(display.Update(withFile, 132, false), cleared) << "wider: a new panel asked for";
  EXPECT_EQ(source.asked.back(), std::make_pair(withFile.file.dosPath, 51));
  // 100 - 81 leaves 19 columns, too few, so the old panel is wiped once.
  EXPECT_EQ(display.Update(withFile, 100, false), cleared) << "narrower: the panel goes";
  EXPECT_EQ(display.Update(withFile, 100, true), "") << "and after a clear nothing is left";
}

// The lines and the search line show at once, the file's panel when it is
// made; a change draws the rows that changed.
TEST(BesideDisplayTest, ShowsTheLinesWhileTheFilesPanelIsMade) {
  FakeSource source;
  platform::BesideDisplay display(source, BesideColours::TrueColour);
  platform::BesideView view{{"A.BMP", "/pics"}, {"C:\\PICS\\A.BMP", {}}, std::nullopt};
  EXPECT_EQ(display.Update(view, 112, false), PanelOf({"A.BMP", "/pics"}));

  source.ready[{view.file.dosPath, 31}] = SmallPanel();
  // Two heading lines and a blank row come first, so the picture starts on row 4.
  EXPECT_EQ(
      display.Update(view, 112, false),
      RowsOf(
          {{4, kPictureRow1}, {5, kPictureRow2}, {7, "3 x 3 pixels"}, {8, "24 bits per pixel"}}));
  EXPECT_EQ(display.Update(view, 112, false), "");
  // Counted once the panel has arrived: later changes to the lines or the search must draw with
  // the panel already held.
  const std::size_t asked = source.asked.size();

  view.search = "/a";
  EXPECT_EQ(display.Update(view, 112, false), RowsOf({{25, "/a"}}));
  // Sent as it is, the second line's ESC [2J would erase the user's screen. Only the ESC becomes a
  // blank; the rest stays as plain text. Of the 40 letters 31 fit.
  view.lines = {std::string(40, 'x'), "/pics\x1b[2J"};
  EXPECT_EQ(display.Update(view, 112, false), RowsOf({{1, std::string(31, 'x')}, {2, "/pics [2J"}}))
      << "a line cut to the panel's width, a control character made a blank";
  EXPECT_EQ(source.asked.size(), asked) << "the file's panel is not asked for again";
  EXPECT_EQ(display.Update(view, 112, true), PanelOf({std::string(31, 'x'),
                                                      "/pics [2J",
                                                      "",
                                                      kPictureRow1,
                                                      kPictureRow2,
                                                      "",
                                                      "3 x 3 pixels",
                                                      "24 bits per pixel",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "/a"}))
      << "after a clear, whole";
}

}  // namespace

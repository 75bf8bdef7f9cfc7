#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/beside.h"
#include "platform/screen/console.h"
#include "platform/terminal/besidecolours.h"

namespace platform {

// A terminal this much wider than the DOS screen shows the panel beside it:
// a blank column, then the panel.
inline constexpr int kBesideRoom = 32;

// The terminal text that draws the panel from the given column on rows 1
// to 25 (what does not fit is left out), on DOS black, clearing what stood
// there from the column before it to the end of each row; no panel clears
// only. Where the colours show no picture, a line says why in its place.
// The cursor and colours are kept.
std::string BesideText(const BesidePanel* panel, int firstColumn, BesideColours colours,
                       const std::string& whyNoPicture = {});

// Keeps the cells right of the DOS screen showing what the console asks for
// there: its lines, the panel of the file it names, as far as the source has
// it ready, and its search line.
class BesideDisplay {
 public:
  BesideDisplay(BesideSource& source, BesideColours colours, std::string whyNoPicture = {});

  // The text that brings those cells up to date in a terminal of the given
  // width: the rows that changed; empty when they show what they should.
  // After `repainted` (the terminal was cleared) the panel, or the blank
  // columns, are drawn again whole.
  // The text stays valid until the next call.
  std::string_view Update(const BesideView& view, int terminalColumns, bool repainted);

  // Whether a terminal of the given width has room for the panel.
  static bool Fits(int terminalColumns);

  BesideSource& Source() const { return source_; }

 private:
  struct Shown {
    BesideView view;  // its file is the one whose panel filePanel_ is
    int columns = 0;
  };

  BesideSource& source_;
  BesideColours colours_;
  std::string whyNoPicture_;
  std::string drawn_;                      // the text last returned
  std::string cleared_;                    // the text that clears the panel, made once
  std::vector<std::string> rowStarts_;     // what begins each row's text, made once
  std::optional<Shown> shown_;             // nothing: the cells are blank
  std::optional<BesidePanel> filePanel_;   // the shown file's, once the source has it
  std::vector<std::string> pictureTexts_;  // its picture's rows as terminal text
  std::vector<std::string> heading_;       // the view's lines as shown
  std::optional<std::string> footer_;      // its search line as shown
  std::vector<std::string> drawnRows_;     // what each row shows after the blank column
};

}  // namespace platform

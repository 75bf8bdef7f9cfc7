#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/beside.h"
#include "platform/screen/console.h"
#include "platform/terminal/besidecolours.h"

namespace platform {

// A terminal this much wider than the DOS screen shows the panel beside it:
// a blank column, then the panel.
inline constexpr int kBesideRoom = 32;

// The terminal text that draws the panel from the given column on rows 1
// to 25, on DOS black, clearing what stood there from the column before it
// to the end of each row; no panel clears only. Where the colours show no
// picture, a panel's first line says why. The cursor and colours are kept.
std::string BesideText(const BesidePanel* panel, int firstColumn, BesideColours colours,
                       const std::string& whyNoPicture = {});

// Keeps the cells right of the DOS screen showing the panel of the file
// that the console names beside it, as far as the source has it ready.
class BesideDisplay {
 public:
  BesideDisplay(BesideSource& source, BesideColours colours, std::string whyNoPicture = {});

  // The text that brings those cells up to date in a terminal of the given
  // width; empty when they show what they should. After `repainted` (the
  // terminal was cleared) the panel, or the blank columns, are drawn again.
  // The text stays valid until the next call.
  std::string_view Update(const std::string& dosPath, int terminalColumns, bool repainted);

  BesideSource& Source() const { return source_; }

 private:
  struct Shown {
    std::string dosPath;
    int columns = 0;
    bool ready = false;
  };

  BesideSource& source_;
  BesideColours colours_;
  std::string whyNoPicture_;
  std::string drawn_;           // the text of the panel last drawn
  std::string cleared_;         // the text that clears the panel, made once
  std::optional<Shown> shown_;  // nothing: the cells are blank
};

}  // namespace platform

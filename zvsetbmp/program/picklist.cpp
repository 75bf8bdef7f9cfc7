#include "zvsetbmp/program/picklist.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/screen/keys.h"
#include "texttool/texttool.h"
#include "zvsetbmp/program/shorten.h"

namespace zvsetbmp {

namespace {

constexpr int kTextColour = 15;
constexpr int kTickColour = 9;
constexpr int kArrowColour = 4;
constexpr int kTickColumn = 4;
constexpr int kFirstWindowRow = 2;
constexpr int kScrollRow = 25;
constexpr int kRowEndColumn = 75;  // the column after a row's last cell
constexpr std::size_t kTextWidth = 68;
constexpr std::int32_t kWindowSpan = 22;  // window rows after the first
constexpr std::int32_t kNearTop = 5;
constexpr std::int32_t kNearBottom = 18;
constexpr std::int32_t kBigMove = 5;
constexpr char kTick = static_cast<char>(251);

std::string TickText(Truth flag) {
  return std::string(1, flag != 0 ? kTick : ' ');
}

// The picker's state over one call.
struct Picker {
  platform::Console& console;
  const StringList& list;
  std::vector<Truth>& flags;
  std::int32_t LastIndex = 0;
  std::int32_t Selected = 0;
  std::int32_t ArrowAt = 0;
  std::int32_t FirstShown = 0;
  std::int32_t Distance = 0;
  Truth TopReached = kFalse;
  Truth BottomReached = kFalse;
  std::int32_t ScrollStep = 0;

  void DrawRows(std::int32_t first, std::int32_t last) {
    for (std::int32_t i = first; i <= last; ++i) {
      DrawPickRow(console, list[i], flags[static_cast<std::size_t>(i)]);
    }
  }

  void DrawWindow() {
    console.Locate(kFirstWindowRow, 1);
    DrawRows(0, std::min(LastIndex, kWindowSpan));
    console.Locate(kFirstWindowRow, 1);
  }

  void ScrollWindow() {
    if (Distance >= 0 && Distance <= kNearTop) {
      BottomReached = kFalse;
      ScrollStep = std::min(kNearTop - Distance, FirstShown);
      console.Locate(kFirstWindowRow, 1);
      DrawRows(FirstShown - ScrollStep, FirstShown - ScrollStep + kWindowSpan);
      if (FirstShown == 0) {
        TopReached = kTrue;
      }
      FirstShown -= ScrollStep;
    } else if (Distance >= kNearBottom && Distance <= kWindowSpan + 1) {
      TopReached = kFalse;
      ScrollStep = Selected - FirstShown - kNearBottom;
      console.Locate(kScrollRow, 1);
      if (ScrollStep + FirstShown + kWindowSpan > LastIndex) {
        ScrollStep = LastIndex - FirstShown - kWindowSpan;
      }
      DrawRows(FirstShown + kWindowSpan + 1, ScrollStep + FirstShown + kWindowSpan);
      if (FirstShown + ScrollStep + kWindowSpan == LastIndex) {
        BottomReached = kTrue;
      }
      FirstShown += ScrollStep;
    }
  }

  // Takes the arrow off its old row, scrolls when the selection nears an
  // edge of the window, and puts the cursor on the selection's row.
  void FollowSelection() {
    console.PrintText(" ");
    if (LastIndex > kWindowSpan) {
      Distance = std::abs(FirstShown - Selected);
      if (Distance < kNearTop && TopReached == 0) {
        ScrollWindow();
      }
      if (Distance > kNearBottom && BottomReached == 0) {
        ScrollWindow();
      }
    }
    console.Locate(Selected - FirstShown + kFirstWindowRow, 1);
  }

  void DrawArrow() {
    console.SetColour(kArrowColour);
    console.PrintText(">");
    console.SetColour(kTextColour);
    console.Locate({}, 1);
  }

  void ToggleTick() {
    Truth& flag = flags[static_cast<std::size_t>(Selected)];
    flag = static_cast<Truth>(~flag);
    console.Locate({}, kTickColumn);
    console.SetColour(kTickColour);
    console.PrintText(TickText(flag));
    console.SetColour(kTextColour);
    console.Locate({}, 1);
  }

  // Acts on one key; false when the key ends the picking.
  bool Act(const std::string& key) {
    const int code = static_cast<unsigned char>(key[0]);
    const int scan = key.size() == 2 ? static_cast<unsigned char>(key[1]) : -1;
    if (code == 0) {
      switch (scan) {
        case platform::kScanDown:
          Selected = Selected < LastIndex ? Selected + 1 : Selected;
          break;
        case platform::kScanUp:
          Selected = Selected > 0 ? Selected - 1 : Selected;
          break;
        case platform::kScanRight:
          Selected = Selected + kBigMove < LastIndex ? Selected + kBigMove : LastIndex;
          break;
        case platform::kScanLeft:
          Selected = Selected - kBigMove > 0 ? Selected - kBigMove : 0;
          break;
        default:
          break;
      }
      return true;
    }
    switch (code) {
      case platform::kSpace:
        ToggleTick();
        return true;
      case platform::kEnter:
      case platform::kEscape:
        return false;
      default:
        return true;
    }
  }
};

}  // namespace

void DrawPickRow(platform::Console& console, std::string_view text, Truth flag) {
  console.PrintText("  [");
  console.SetColour(kTickColour);
  console.PrintText(TickText(flag));
  console.SetColour(kTextColour);
  console.PrintText("] ");
  console.PrintText(ShortenPath(text, kTextWidth));
  console.PrintLine(
      std::string(static_cast<std::size_t>(kRowEndColumn - console.CursorColumn()), ' '));
}

void PickList(ProgramState& state, const StringList& list, std::vector<Truth>& flags,
              PickBeside beside) {
  platform::Console& console = state.console;
  console.SetViewRegion(kFirstWindowRow, kScrollRow);
  Picker picker{console, list, flags};
  picker.LastIndex = list.Upper();
  flags.assign(static_cast<std::size_t>(picker.LastIndex) + 1, kTrue);
  picker.DrawWindow();

  std::string key;
  do {
    if (picker.Selected != picker.ArrowAt) {
      picker.FollowSelection();
    }
    picker.DrawArrow();
    picker.ArrowAt = picker.Selected;
    if (beside == PickBeside::EntryAtArrow) {
      console.SetBeside(list[picker.Selected]);
    }
    key = texttool::WaitKey(console);
  } while (picker.Act(key));

  console.SetBeside({});
  console.SetViewRegion(1, kScrollRow);
  if (key == std::string(1, platform::kEscape)) {
    state.EscFlag = kTrue;
  }
}

}  // namespace zvsetbmp

#include "zvsetbmp/program/picklist.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos/cp437.h"
#include "platform/screen/keys.h"
#include "platform/screen/mouse.h"
#include "texttool/texttool.h"
#include "zvsetbmp/program/pickbeside.h"
#include "zvsetbmp/program/picksearch.h"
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
constexpr std::int32_t kWindowMove = kWindowSpan + 1;  // PgUp, PgDn
constexpr std::int32_t kWheelMove = 3;
constexpr int kLastWindowRow = kFirstWindowRow + kWindowSpan;
constexpr int kBoxFirstColumn = 3;  // "[", the tick and "]"
constexpr int kBoxLastColumn = 5;
constexpr char kSearchKey = '/';
constexpr char kTickAllKey = '+';
constexpr char kUntickAllKey = '-';
constexpr char kInvertKey = '*';
constexpr char kDelete = 127;
constexpr char kTick = static_cast<char>(251);

std::string TickText(Truth flag) {
  return std::string(1, flag != 0 ? kTick : ' ');
}

// The picker's state over one call.
struct Picker {
  platform::Console& console;
  const StringList& list;
  std::vector<Truth>& flags;
  const PickExtras& extras;
  std::int32_t LastIndex = 0;
  std::int32_t Selected = 0;
  std::int32_t ArrowAt = 0;
  std::int32_t FirstShown = 0;
  std::int32_t Distance = 0;
  Truth TopReached = kFalse;
  Truth BottomReached = kFalse;
  std::int32_t ScrollStep = 0;
  std::int64_t ticked = 0;
  std::optional<std::string> search{};  // the text typed, while the search is open
  bool searchMissed = false;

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

  // Brings the window up to start 5 entries above the selection, or at the
  // first entry, and draws it again whole.
  void ScrollUp() {
    BottomReached = kFalse;
    ScrollStep = std::min(kNearTop - (Selected - FirstShown), FirstShown);
    console.Locate(kFirstWindowRow, 1);
    DrawRows(FirstShown - ScrollStep, FirstShown - ScrollStep + kWindowSpan);
    if (FirstShown == 0) {
      TopReached = kTrue;
    }
    FirstShown -= ScrollStep;
  }

  // Brings the window down to end 4 entries below the selection, or at the
  // last entry: the entries that come into view are printed on row 25, each
  // scrolling the window up a row; a step longer than the window draws the
  // window again in place, which shows the same.
  void ScrollDown() {
    TopReached = kFalse;
    ScrollStep = Selected - FirstShown - kNearBottom;
    console.Locate(kScrollRow, 1);
    if (ScrollStep + FirstShown + kWindowSpan > LastIndex) {
      ScrollStep = LastIndex - FirstShown - kWindowSpan;
    }
    if (ScrollStep > kWindowSpan + 1) {
      console.Locate(kFirstWindowRow, 1);
      DrawRows(FirstShown + ScrollStep, FirstShown + ScrollStep + kWindowSpan);
    } else {
      DrawRows(FirstShown + kWindowSpan + 1, ScrollStep + FirstShown + kWindowSpan);
    }
    if (FirstShown + ScrollStep + kWindowSpan == LastIndex) {
      BottomReached = kTrue;
    }
    FirstShown += ScrollStep;
  }

  // Takes the arrow off its old row, scrolls when the selection nears an
  // edge of the window or lies beyond it, and puts the cursor on the
  // selection's row.
  void FollowSelection() {
    console.PrintText(" ");
    if (LastIndex > kWindowSpan) {
      Distance = std::abs(FirstShown - Selected);
      const bool above = Selected < FirstShown;
      if ((above || Distance < kNearTop) && TopReached == 0) {
        ScrollUp();
      } else if (!above && Distance > kNearBottom && BottomReached == 0) {
        ScrollDown();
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

  void DrawTick(Truth flag) {
    console.Locate({}, kTickColumn);
    console.SetColour(kTickColour);
    console.PrintText(TickText(flag));
    console.SetColour(kTextColour);
    console.Locate({}, 1);
  }

  void ToggleTick() {
    Truth& flag = flags[static_cast<std::size_t>(Selected)];
    flag = static_cast<Truth>(~flag);
    ticked += flag != 0 ? 1 : -1;
    DrawTick(flag);
  }

  // Sets every tick to what change makes of it, and draws the ticks shown.
  template <typename Change>
  void ChangeEveryTick(Change change) {
    ticked = 0;
    for (Truth& flag : flags) {
      flag = change(flag);
      ticked += flag != 0 ? 1 : 0;
    }
    const int arrowRow = console.CursorRow();
    const std::int32_t lastShown = std::min(LastIndex, FirstShown + kWindowSpan);
    for (std::int32_t i = FirstShown; i <= lastShown; ++i) {
      console.Locate(i - FirstShown + kFirstWindowRow, 1);
      DrawTick(flags[static_cast<std::size_t>(i)]);
    }
    console.Locate(arrowRow, 1);
  }

  void MoveTo(std::int64_t target) {
    Selected = static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, LastIndex));
  }

  // The arrow to the next entry from `from` on that the search text fits.
  void FindFrom(std::int32_t from) {
    const auto found = FindEntry(list, extras.hostPaths, *search, from % (LastIndex + 1));
    if (found) {
      Selected = *found;
    }
    searchMissed = !found && !search->empty();
  }

  // A key while the search is open; false when it closes the search and is
  // to act as it would without it.
  bool Search(const std::string& key) {
    if (key.size() != 1) {
      search.reset();
      return false;
    }
    const char c = key[0];
    if (c == platform::kEscape || (c == platform::kBackspace && search->empty())) {
      search.reset();
    } else if (c == platform::kEnter || c == kSearchKey) {
      FindFrom(Selected + 1);
    } else if (c == platform::kBackspace) {
      search->pop_back();
      searchMissed = false;
    } else if (static_cast<unsigned char>(c) >= platform::kSpace && c != kDelete) {
      search->push_back(c);
      FindFrom(Selected);
    } else {
      search.reset();
      return false;
    }
    return true;
  }

  // The search line as the display shows it.
  std::optional<std::string> SearchLine() const {
    if (!search) {
      return std::nullopt;
    }
    return "/" + platform::Cp437ToUtf8(*search) + (searchMissed ? "  (not found)" : "");
  }

  void Click(const platform::MouseEvent& event) {
    switch (event.kind) {
      case platform::MouseEvent::Kind::WheelUp:
        MoveTo(std::int64_t{Selected} - kWheelMove);
        return;
      case platform::MouseEvent::Kind::WheelDown:
        MoveTo(std::int64_t{Selected} + kWheelMove);
        return;
      case platform::MouseEvent::Kind::Press:
        break;
    }
    const std::int32_t entry = FirstShown + event.row - kFirstWindowRow;
    if (event.row < kFirstWindowRow || event.row > kLastWindowRow || entry > LastIndex ||
        event.column > platform::kScreenColumns) {
      return;
    }
    Selected = entry;
    if (event.column >= kBoxFirstColumn && event.column <= kBoxLastColumn) {
      if (Selected != ArrowAt) {
        FollowSelection();
        ArrowAt = Selected;
      }
      ToggleTick();
    }
  }

  // Acts on one key; false when the key ends the picking.
  bool Act(const std::string& key) {
    if (search && Search(key)) {
      return true;
    }
    if (const auto event = platform::MouseOf(key)) {
      Click(*event);
      return true;
    }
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
        case platform::kScanPageDown:
          MoveTo(std::int64_t{Selected} + kWindowMove);
          break;
        case platform::kScanPageUp:
          MoveTo(std::int64_t{Selected} - kWindowMove);
          break;
        case platform::kScanHome:
          Selected = 0;
          break;
        case platform::kScanEnd:
          Selected = LastIndex;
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
      case kTickAllKey:
        ChangeEveryTick([](Truth) { return kTrue; });
        return true;
      case kUntickAllKey:
        ChangeEveryTick([](Truth) { return kFalse; });
        return true;
      case kInvertKey:
        ChangeEveryTick([](Truth flag) { return static_cast<Truth>(~flag); });
        return true;
      case kSearchKey:
        search.emplace();
        searchMissed = false;
        return true;
      case platform::kEnter:
      case platform::kEscape:
        return false;
      default:
        return true;
    }
  }
};

// While the check list runs: the mouse wanted, and on every way out
// nothing left beside the screen.
class PickSession {
 public:
  explicit PickSession(platform::Console& console) : console_(console) { console_.WantMouse(true); }
  ~PickSession() {
    console_.WantMouse(false);
    console_.SetBeside({});
  }
  PickSession(const PickSession&) = delete;
  PickSession& operator=(const PickSession&) = delete;

 private:
  platform::Console& console_;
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
              const PickExtras& extras) {
  platform::Console& console = state.console;
  console.SetViewRegion(kFirstWindowRow, kScrollRow);
  PickSession session(console);
  Picker picker{console, list, flags, extras};
  picker.LastIndex = list.Upper();
  const auto entries = static_cast<std::size_t>(picker.LastIndex) + 1;
  if (extras.startTicks != nullptr && extras.startTicks->size() == entries) {
    flags = *extras.startTicks;
  } else {
    flags.assign(entries, kTrue);
  }
  picker.ticked = std::count_if(flags.begin(), flags.end(), [](Truth flag) { return flag != 0; });
  picker.DrawWindow();

  std::string key;
  do {
    if (picker.Selected != picker.ArrowAt) {
      picker.FollowSelection();
    }
    picker.DrawArrow();
    picker.ArrowAt = picker.Selected;
    console.SetBeside(
        PickBesideView(extras, list, picker.Selected, picker.ticked, picker.SearchLine()));
    key = texttool::WaitKey(console);
  } while (picker.Act(key));

  console.SetViewRegion(1, kScrollRow);
  if (key == std::string(1, platform::kEscape)) {
    state.EscFlag = kTrue;
  }
}

}  // namespace zvsetbmp

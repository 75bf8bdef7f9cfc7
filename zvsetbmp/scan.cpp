#include "zvsetbmp/scan.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dospath.h"
#include "platform/keys.h"
#include "zvsetbmp/shorten.h"

namespace zvsetbmp {

namespace {

constexpr int kSearchFiles = 39;        // read-only, hidden, system, archive
constexpr int kSearchDirectories = 19;  // read-only, hidden, directory
constexpr std::int32_t kGrowth = 10;
constexpr std::size_t kProgressWidth = 70;
constexpr std::size_t kLongestShownDirectory = 66;

// Row 1: the directory being searched, blanked out to 70 columns.
void ShowProgress(ProgramState& state) {
  std::string line = ShortenPath(state.dos.CurrentDirectory(), kLongestShownDirectory);
  line.resize(kProgressWidth, ' ');
  state.console.Locate(1, 1);
  state.console.PrintText(line);
}

// Sets list[at], growing the list by ten elements first when at lies just
// past its end.
void StoreGrowing(StringList& list, std::int32_t at, std::string text) {
  if (at > list.Upper()) {
    ResizeList(list, kGrowth);
  }
  list[at] = std::move(text);
}

// Moves the list's upper bound to upper, dropping the unused growth.
void EndListAt(StringList& list, std::int32_t upper) {
  if (list.Upper() != upper) {
    ResizeList(list, upper - list.Upper());
  }
}

// Appends the current directory's *.BMP files to BmpList, keeping exactly
// BmpCount entries (one empty element while there are none).
void ListImages(ProgramState& state) {
  StringList& images = state.BmpList;
  auto entry = state.dos.FindFirst("*.BMP", kSearchFiles);
  while (entry) {
    StoreGrowing(images, state.BmpCount,
                 platform::DosChildPath(state.dos.CurrentDirectory(), entry->name));
    ++state.BmpCount;
    entry = state.dos.FindNext();
  }
  EndListAt(images, state.BmpCount);
  if (images[state.BmpCount].empty() && state.BmpCount > 0) {
    ResizeList(images, -1);
  }
}

}  // namespace

void ScanForBmps(ProgramState& state, const std::string& path) {
  if (state.console.ReadKey() == std::string(1, platform::kEscape)) {
    state.EscFlag = kTrue;
    return;
  }
  state.dos.ChangeDirectory(path);
  ShowProgress(state);

  StringList subdirs;
  CreateList(subdirs, 0, 1);
  ListSubdirs(state, subdirs);

  ListImages(state);

  for (std::int32_t i = 1; i <= subdirs.Upper(); ++i) {
    ScanForBmps(state, subdirs[i]);
    if (state.EscFlag != kFalse) {
      return;
    }
    state.dos.ChangeDirectory("..");
  }
}

void ListSubdirs(ProgramState& state, StringList& list) {
  auto entry = state.dos.FindFirst("*.*", kSearchDirectories);
  std::int32_t count = 0;
  while (entry) {
    // Hidden directories are searched too: on the host their names begin
    // with a dot, so only "." and ".." themselves are left out.
    if ((entry->attribute & platform::kAttrDirectory) != 0 &&
        !platform::IsDotOrDotDot(entry->name)) {
      ++count;
      StoreGrowing(list, count, std::string(entry->name));
    }
    entry = state.dos.FindNext();
  }
  EndListAt(list, count);
}

}  // namespace zvsetbmp

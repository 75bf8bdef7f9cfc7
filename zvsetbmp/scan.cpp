#include "zvsetbmp/scan.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

bool IsDotEntry(std::string_view name) {
  return name == "." || name == "..";
}

// Appends the current directory's *.BMP files to BmpList, keeping exactly
// BmpCount entries (one empty element while there are none).
void ListImages(ProgramState& state, bool atRoot) {
  StringList& images = state.BmpList;
  auto entry = state.dos.FindFirst("*.BMP", kSearchFiles);
  std::int32_t lastUsable = images.Upper();
  while (entry) {
    if (lastUsable + 1 == state.BmpCount) {
      ResizeList(images, kGrowth);
      lastUsable = images.Upper();
    }
    std::string path = state.dos.CurrentDirectory();
    if (!atRoot) {
      path += '\\';
    }
    path += entry->name;
    images[state.BmpCount] = std::move(path);
    ++state.BmpCount;
    entry = state.dos.FindNext();
  }
  if (lastUsable != state.BmpCount) {
    ResizeList(images, state.BmpCount - lastUsable);
  }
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
  const bool atRoot = path.ends_with('\\');
  ShowProgress(state);

  StringList subdirs;
  CreateList(subdirs, 0, 1);
  ListSubdirs(state, subdirs);

  ListImages(state, atRoot);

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
  std::int32_t lastUsable = list.Upper();
  while (entry) {
    // Hidden directories are searched too: on the host their names begin
    // with a dot, so only "." and ".." themselves are left out.
    if ((entry->attribute & platform::kAttrDirectory) != 0 && !IsDotEntry(entry->name)) {
      ++count;
      if (lastUsable + 1 == count) {
        ResizeList(list, kGrowth);
        lastUsable = list.Upper();
      }
      list[count] = std::string(entry->name);
    }
    entry = state.dos.FindNext();
  }
  if (lastUsable != count) {
    ResizeList(list, count - lastUsable);
  }
}

}  // namespace zvsetbmp

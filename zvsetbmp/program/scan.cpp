#include "zvsetbmp/program/scan.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dosentry.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dospath.h"
#include "platform/screen/keys.h"
#include "zvsetbmp/program/errortraps.h"
#include "zvsetbmp/program/screentext.h"
#include "zvsetbmp/program/shorten.h"

namespace zvsetbmp {

namespace {

constexpr int kSearchFiles = platform::kAttrReadOnly | platform::kAttrHidden |
                             platform::kAttrSystem | platform::kAttrArchive;
constexpr int kSearchDirectories =
    platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrDirectory;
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
// BmpCount entries (one empty element while there are none), their host
// paths to BmpHostPaths and the directory found to BmpDirectories.
void ListImages(ProgramState& state) {
  StringList& images = state.BmpList;
  std::string directory;      // asked for once an image is found
  std::string hostDirectory;  // likewise
  std::shared_ptr<const platform::FoundDirectory> found;
  auto entry = state.dos.FindFirst("*.BMP", kSearchFiles);
  while (entry) {
    if (directory.empty()) {
      directory = state.dos.CurrentDirectory();
      hostDirectory = state.dos.CurrentHostDirectory();
      if (!hostDirectory.ends_with('/')) {
        hostDirectory += '/';
      }
      if (auto foundDirectory = state.dos.CurrentFoundDirectory()) {
        found = std::make_shared<const platform::FoundDirectory>(std::move(*foundDirectory));
      }
    }
    StoreGrowing(images, state.BmpCount, platform::DosChildPath(directory, entry->name));
    state.BmpHostPaths.push_back(hostDirectory + std::string(entry->hostName));
    state.BmpDirectories.push_back(found);
    ++state.BmpCount;
    entry = state.dos.FindNext();
  }
  EndListAt(images, state.BmpCount);
  if (images[state.BmpCount].empty() && state.BmpCount > 0) {
    ResizeList(images, -1);
  }
}

// Whether a subdirectory listed a moment ago failed to be entered or read
// because the host changed meanwhile (it went, is no directory now), this
// user may not open it or the process has no descriptor left for it even
// after closing what it could: the search passes over it as over one that
// cannot be listed. Any other failure, and any on the drive's root, ends
// the run.
bool IsPassedOver(const platform::DosError& error) {
  using enum platform::DosErrorCode;
  const auto code = error.Code();
  return code == kPathNotFound || code == kPathFileAccessError || code == kTooManyFiles;
}

enum class Searched { kStopped, kPassedOver, kEntered };

// The steps for one directory: ESC, entering it, the progress line, its
// subdirectories (into subdirs) and its images.
Searched SearchDirectory(ProgramState& state, const std::string& path, bool first,
                         StringList& subdirs) {
  if (state.console.ReadKey() == std::string(1, platform::kEscape)) {
    state.EscFlag = kTrue;
    return Searched::kStopped;
  }
  try {
    state.dos.ChangeDirectory(path);
  } catch (const platform::DosError& error) {
    if (first || !IsPassedOver(error)) {
      throw;
    }
    return Searched::kPassedOver;
  }
  ShowProgress(state);
  // The terminal may show the line now, while this directory is read.
  state.console.Pump();

  CreateList(subdirs, 0, 1);
  try {
    ListSubdirs(state, subdirs);
    ListImages(state);
  } catch (const platform::DosError& error) {
    if (first || !IsPassedOver(error)) {
      throw;
    }
    CreateList(subdirs, 0, 0);
  }
  return Searched::kEntered;
}

}  // namespace

void FindDrives(ProgramState& state, StringList& list) {
  state.ErrFlag = kFalse;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const std::string drive(1, letter);
    OnErrorSetFlag(state, [&] { state.dos.ChangeDrive(drive); });
    if (state.ErrFlag != kFalse) {
      state.ErrFlag = kFalse;
    } else {
      list[list.Upper()] = drive + ":";
      ResizeList(list, 1);
    }
  }
  // Drops the empty element left by the last growth.
  ResizeList(list, -1);
}

void ScanTickedDrives(ProgramState& state) {
  platform::Console& console = state.console;
  ClearAndDrawBox(console, 10, "Scanning selected drives for BMP images...~This may take a while.");
  // The progress line is black on white.
  console.SetColour(0, 15);

  const std::int32_t lastDrive = state.DriveList.Upper();
  for (std::int32_t i = 0; i <= lastDrive; ++i) {
    if (state.ChosenFlags[static_cast<std::size_t>(i)] == kFalse) {
      continue;
    }
    state.DriveScanned = kTrue;
    state.dos.ChangeDrive(state.DriveList[i]);
    ScanForBmps(state, "\\");
    if (state.EscFlag != kFalse) {
      break;
    }
  }

  state.dos.ChangeDrive(state.StartDrive);
  state.dos.ChangeDirectory(state.StartDir);
}

// The directories entered are kept on a list rather than on the call stack,
// so that a tree of any depth can be searched. A directory's place stays on
// the list when it is left: the next one searched at that depth reuses its
// room for subdirectory names.
void ScanForBmps(ProgramState& state, const std::string& path) {
  struct Entered {
    StringList subdirs;
    std::int32_t next = 1;  // the subdirectory to search next
  };
  std::vector<Entered> entered;
  std::size_t depth = 0;  // the directories entered and not yet left
  std::string next = path;
  for (;;) {
    if (depth == entered.size()) {
      entered.emplace_back();
    }
    Entered& directory = entered[depth];
    switch (SearchDirectory(state, next, depth == 0, directory.subdirs)) {
      case Searched::kStopped:
        return;
      case Searched::kPassedOver:
        break;
      case Searched::kEntered:
        directory.next = 1;
        ++depth;
        break;
    }
    // Back up out of every directory whose subdirectories are all searched.
    while (entered[depth - 1].next > entered[depth - 1].subdirs.Upper()) {
      if (--depth == 0) {
        return;
      }
      state.dos.ChangeDirectory("..");
      state.console.Pump();
    }
    Entered& parent = entered[depth - 1];
    next = parent.subdirs[parent.next++];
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

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/program/state.h"

namespace testing_support {

// Every regular file under root, by path relative to root, with its content.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot TakeSnapshot(const std::filesystem::path& root) {
  Snapshot files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), root).string()] =
          TempDrives::Read(entry.path());
    }
  }
  return files;
}

// A program state over temporary drives, as the driver leaves it before the
// output steps: started in a directory of one drive, with the drive list set.
class StepFixture {
 public:
  explicit StepFixture(const std::string& letters = "C") : drives(letters), letters_(letters) {}

  // Starts in relative (a host path under drive letter), like the program;
  // the view region is the whole screen, as the check list leaves it.
  zvsetbmp::ProgramState& Start(char letter = 'C', const std::string& relative = {}) {
    screen.console.SetViewRegion(1, 25);
    dos = drives.Dos(letter, relative);
    state = std::make_unique<zvsetbmp::ProgramState>(screen.console, *dos);
    state->StartDir = dos->CurrentDirectory();
    state->StartDrive = state->StartDir.substr(0, 1);
    zvsetbmp::CreateList(state->DriveList, 0, static_cast<std::int32_t>(letters_.size()) - 1);
    for (std::size_t i = 0; i < letters_.size(); ++i) {
      state->DriveList[static_cast<std::int32_t>(i)] = std::string(1, letters_[i]) + ":";
    }
    return *state;
  }

  std::string Read(char letter, const std::string& relative) const {
    return TempDrives::Read(drives.Drive(letter) / relative);
  }
  bool Exists(char letter, const std::string& relative) const {
    return std::filesystem::exists(drives.Drive(letter) / relative);
  }
  Snapshot Files() const { return TakeSnapshot(drives.Root()); }

  // Replaces the name field's text with name and accepts it.
  void TypeName(const std::string& name) { screen.keys.ReplaceText(name); }

  TempDrives drives;
  FakeConsole screen;
  std::unique_ptr<platform::DosFiles> dos;
  std::unique_ptr<zvsetbmp::ProgramState> state;

 private:
  std::string letters_;
};

}  // namespace testing_support

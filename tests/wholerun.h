#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakes.h"
#include "tests/stepfixture.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/program/driver.h"

namespace testing_support {

// Files by host path under the drives' root ("C/DOS/ZV.BAT"); no value
// means the file is gone.
using Changes = std::map<std::string, std::optional<std::string>>;

inline const std::string kPicks =
    "C:\\ART\\TILES.BMP\r\nC:\\WINDOWS\\CARS.BMP\r\nD:\\PICS\\SUNSET.BMP\r\n";
inline const std::string kBatch =
    "@C:\\ZARVONEL\\ZARVONEL -RC:\\ZARVONEL\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n";

// What the last screen shows: the path-not-found question, the completion box.
inline const std::string kPathNotFound = "Do you want to enter a new file/path name (Y/N)?";
inline const std::string kCompleted = "BATCH FILE CREATION COMPLETED";

// Drives C: and D: for a whole run, started in C:\ZARVONEL beside a
// non-empty ZARVONEL.EXE, with C:\DOS and C:\WINDOWS. Images:
// C:\ART\TILES.BMP, C:\WINDOWS\CARS.BMP and D:\PICS\SUNSET.BMP.
inline void MakeWholeRunDrives(const TempDrives& drives) {
  drives.MakeFile('C', "AUTOEXEC.BAT", "@ECHO OFF\r\n");
  drives.MakeFile('C', "DOS/COMMAND.COM", "MZ");
  drives.MakeFile('C', "ART/TILES.BMP", "BM1");
  drives.MakeFile('C', "WINDOWS/CARS.BMP", "BM2");
  drives.MakeFile('C', "WINDOWS/WIN.COM", "MZ");
  drives.MakeFile('C', "ZARVONEL/ZARVONEL.EXE", "MZ");
  drives.MakeFile('D', "PICS/SUNSET.BMP", "BM3");
}

// Runs over those drives.
class WholeRun : public testing::Test {
 protected:
  WholeRun() { MakeWholeRunDrives(drives); }

  // Keys as the user types them; a text that starts with '=' replaces a
  // requester's text with the rest and accepts it ("=" alone: an empty name).
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      if (!key.empty() && key[0] == '=') {
        screen.keys.ReplaceText(key.substr(1));
      } else {
        screen.keys.Push(key);
      }
    }
  }

  int Run(char letter = 'C', const std::string& start = "ZARVONEL") {
    dos = drives.Dos(letter, start);
    state = std::make_unique<zvsetbmp::ProgramState>(screen.console, *dos);
    return zvsetbmp::RunProgram(*state);
  }

  Snapshot Files() const { return testing_support::TakeSnapshot(drives.Root()); }

  bool Shows(const std::string& text) const {
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      if (screen.Row(row).find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  TempDrives drives{"CD"};
  testing_support::FakeConsole screen{testing_support::Typing::WhenWaited};
  std::unique_ptr<platform::DosFiles> dos;
  std::unique_ptr<zvsetbmp::ProgramState> state;
};

inline Snapshot Apply(Snapshot files, const Changes& changes) {
  for (const auto& [path, content] : changes) {
    if (content) {
      files[path] = *content;
    } else {
      files.erase(path);
    }
  }
  return files;
}

}  // namespace testing_support

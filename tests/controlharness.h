#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/dosfiles.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/state.h"

namespace testing_support {

// Scripted keys that let a test look at the screen each time a control is
// about to take a key, that is, while the control waits.
class WatchedKeys : public ScriptedKeys {
 public:
  std::function<void()> beforeEachKey;

  std::string ReadKey() override {
    if (Left() > 0 && beforeEachKey) {
      beforeEachKey();
    }
    return ScriptedKeys::ReadKey();
  }
};

// What a control runs in: a console over watched keys and recorded tones, and
// a program state over one temporary drive.
struct ControlHarness {
  TempDrives drives;
  std::unique_ptr<platform::DosFiles> dos = drives.Dos();
  WatchedKeys keys;
  RecordedTones tones;
  platform::Console console{keys, tones};
  zvsetbmp::ProgramState state{console, *dos};

  // Row text with trailing blanks removed.
  std::string Row(int row) const {
    std::string text = console.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

}  // namespace testing_support

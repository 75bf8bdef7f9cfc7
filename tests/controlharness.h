#pragma once

#include <memory>

#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"
#include "tests/fakes.h"
#include "tests/tempdrives.h"
#include "zvsetbmp/program/state.h"

namespace testing_support {

// What a control runs in: a console over scripted keys and recorded tones,
// and a program state over one temporary drive.
struct ControlHarness : FakeConsole {
  TempDrives drives;
  std::unique_ptr<platform::DosFiles> dos = drives.Dos();
  zvsetbmp::ProgramState state{console, *dos};
};

}  // namespace testing_support

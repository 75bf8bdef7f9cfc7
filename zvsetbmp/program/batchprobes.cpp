#include "zvsetbmp/program/batchprobes.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dos/doserror.h"
#include "platform/dos/dospath.h"
#include "zvsetbmp/program/errortraps.h"

namespace zvsetbmp {

namespace {

constexpr std::string_view kProbeName = "PATHFIND.TST";
constexpr std::string_view kRandomiserFile = "ZARVONEL.EXE";

// Runs each operation under OnErrorSetFlag.
struct Trapped {
  ProgramState& state;
  template <typename Operation>
  void operator()(Operation&& op) const {
    OnErrorSetFlag(state, std::forward<Operation>(op));
  }
};

// Runs each operation as it stands: a failure ends the run.
struct Untrapped {
  template <typename Operation>
  void operator()(Operation&& op) const {
    std::forward<Operation>(op)();
  }
};

// Closes the open probe file and deletes it when it was empty; a length that
// could not be read keeps it. Each operation goes through run.
template <typename Run>
void CloseProbe(ProgramState& state, const std::string& probe, Run run) {
  std::optional<std::uint32_t> length;
  run([&] { length = state.dos.FileLength(); });
  run([&] { state.dos.CloseFile(); });
  if (length == 0u) {
    run([&] { state.dos.DeleteFile(probe); });
  }
}

// Opens ZARVONEL.EXE in the start directory, made empty when missing; false
// when it cannot be made there, as a directory that takes no new file holds
// no randomiser either, or DOS cannot reach it there, the start directory
// being too deep.
bool OpenRandomiserFile(ProgramState& state) {
  try {
    state.dos.OpenBinary(kRandomiserFile);
    return true;
  } catch (const platform::DosError& error) {
    if (error.Code() != platform::DosErrorCode::kPermissionDenied &&
        error.Code() != platform::DosErrorCode::kPathNotFound) {
      throw;
    }
    return false;
  }
}

}  // namespace

std::string DefaultBatchFileName(ProgramState& state) {
  platform::DosFiles& dos = state.dos;
  std::string cDirectory;
  state.ErrFlag = kFalse;
  OnErrorSetFlag(state, [&] { dos.ChangeDrive("C:"); });
  OnErrorSetFlag(state, [&] { cDirectory = dos.CurrentDirectory(); });
  OnErrorSetFlag(state, [&] { dos.ChangeDirectory("\\DOS"); });
  OnErrorSetFlag(state, [&] { dos.ChangeDirectory(cDirectory); });
  OnErrorSetFlag(state, [&] { dos.ChangeDrive(state.StartDrive); });
  if (state.ErrFlag != kFalse) {
    state.ErrFlag = kFalse;
    return state.StartDrive + ":\\ZV.BAT";
  }
  return "C:\\DOS\\ZV.BAT";
}

std::string FindWindowsDir(ProgramState& state) {
  std::string windowsDir;
  state.ErrFlag = kFalse;
  const std::int32_t last = state.DriveList.Upper();
  for (std::int32_t i = 0; i <= last && windowsDir.empty(); ++i) {
    const std::string directory = state.DriveList[i] + "\\WINDOWS";
    const std::string probe = platform::DosChildPath(directory, kProbeName);
    OnErrorSetFlag(state, [&] { state.dos.OpenBinary(probe); });
    if (state.ErrFlag == kFalse) {
      CloseProbe(state, probe, Trapped{state});
      windowsDir = directory;
    } else {
      state.ErrFlag = kFalse;
      OnErrorSetFlag(state, [&] { state.dos.CloseFile(); });
    }
  }
  // A probe file that could not be closed or deleted does not stop the search.
  state.ErrFlag = kFalse;
  if (windowsDir.empty()) {
    windowsDir = state.StartDrive + ":\\WINDOWS";
  }
  return windowsDir;
}

std::string DefaultRandomiserDir(ProgramState& state) {
  std::string randomiserDir;
  if (OpenRandomiserFile(state)) {
    if (state.dos.FileLength() != 0) {
      state.dos.CloseFile();
      randomiserDir = state.StartDir;
      if (randomiserDir.ends_with('\\')) {
        randomiserDir.pop_back();
      }
    } else {
      state.dos.CloseFile();
      state.dos.DeleteFile(kRandomiserFile);
    }
  }
  if (randomiserDir.empty()) {
    randomiserDir = state.StartDrive + ":\\ZARVONEL";
  }
  return randomiserDir;
}

bool CheckDirectory(ProgramState& state, const std::string& directory, ProbeFile probeFile) {
  const std::string probe = platform::DosChildPath(directory, kProbeName);
  state.ErrFlag = kFalse;
  OnErrorSetFlag(state, [&] { state.dos.OpenBinary(probe); });
  if (state.ErrFlag != kFalse) {
    state.dos.CloseFile();
    state.ErrFlag = kFalse;
    return false;
  }
  if (probeFile == ProbeFile::DeleteWhenEmpty) {
    CloseProbe(state, probe, Untrapped{});
  } else {
    state.dos.CloseFile();
  }
  return true;
}

}  // namespace zvsetbmp

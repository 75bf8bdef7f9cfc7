#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dosemulator.h"
#include "platform/dos/dosentry.h"
#include "platform/host/foundfile.h"
#include "platform/system/uniquefd.h"

namespace platform {

// A DOS drive letter and the host directory it stands for.
struct DriveMapping {
  char letter = 'C';
  std::filesystem::path hostDirectory;
};

// How the DOS layer reads host directories.
struct HostReading {
  // Threads that read the directories ahead of a walk; none: the walk reads
  // each itself. Unset: one for each usable processor.
  std::optional<unsigned> readerThreads;
  // Called right before a subdirectory is opened to be read, or a file to
  // read is opened, with its host name, on whichever thread opens it: lets
  // a test change the host at that moment.
  std::function<void(std::string_view)> beforeOpening;
  // Called on a reader thread before each turn of work: lets a test hold
  // the readers back.
  std::function<void()> beforeReaderTurn{};
  // The emulator whose names DOS shows and opens.
  DosEmulator emulator = DosEmulator::kDosbox074;
};

// DOS drives, current directories, directory search and the one file
// channel, over host directories. Failures raise DosError with DOS's texts.
// DOS's limits hold: a path longer than DOS takes is "Path not found", an
// entry whose whole path would be is not shown, and the start directory is
// the drive's root when DOS could not be in it; a new file with a DOS
// device's name is a "Bad file name".
class DosFiles {
 public:
  // The current drive and directory are taken from hostWorkingDirectory
  // (the longest matching drive), else the first drive at its root.
  DosFiles(std::vector<DriveMapping> drives, const std::filesystem::path& hostWorkingDirectory,
           HostReading reading = {});
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // What a call does about every 10 ms while it waits for a directory that
  // another thread is reading (take in the terminal's keys and signals).
  void SetPatience(std::function<void()> patience);

  void ChangeDrive(std::string_view drive);
  void ChangeDirectory(std::string_view path);
  std::string CurrentDirectory() const;
  // The host directory that the current directory stands for, and the one
  // a drive ("D:") stands for.
  std::string CurrentHostDirectory() const;
  std::string HostDirectoryOf(std::string_view drive) const;
  // The whole path that name stands for, as DOS completes a relative one from
  // its drive's current directory: ..\WINDOWS in C:\ZARVONEL is C:\WINDOWS.
  std::string FullPath(std::string_view name) const;

  std::optional<DirEntry> FindFirst(std::string_view pattern, int mask);
  std::optional<DirEntry> FindNext();

  // The one file channel. A file is never left half written: when a write or
  // the close fails, the file is as it was when opened (one the open created
  // is removed). A file with content that is deleted and then opened again
  // is replaced whole, once its new content is closed; until then, and if it
  // is never opened again, the old file stays on the host. A file that may
  // not be written cannot be deleted. A name that is a symbolic link stands
  // for its target, as far as that is on the drive: writing it writes the
  // target, keeping the link.
  void OpenBinary(std::string_view name);
  std::uint32_t FileLength();
  void WriteBytes(std::string_view bytes);
  void CloseFile();
  void DeleteFile(std::string_view name);

  // The current directory as the walk found it, from the descriptor it
  // holds, for the files listed there to be opened again without reading it
  // (see OpenToRead); nothing when it holds none or the host cannot tell
  // which directory it is.
  std::optional<FoundDirectory> CurrentFoundDirectory() const;

  // An existing file opened to read outside the file channel (the image
  // preview does), non-blocking. It is reached from its drive's root without
  // following a symbolic link on the way; a file name that is one is
  // followed as far as it stays on the drive. Whatever the name holds now is
  // opened: the caller checks it. With found, where a walk listed the file
  // name names, no directory is read: found's directory is reached by its
  // host names and, while it is still the directory found, the file is
  // opened there by its host name; when it is not, or that fails, the file
  // is looked up by its DOS name as without found.
  UniqueFd OpenToRead(std::string_view name, const FoundFile& found = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform

/*
 * Pins down how a failed host call is worded for a DOS program. The path has two steps:
 * DosErrorCodeOf picks a code from the errno, the operation and whether the drive is ready, and
 * DosErrorText turns that code into the text compared here. One table drives both, because the
 * same errno can read differently from one operation to another.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/hosterror.h"

namespace {

using platform::HostOperation;

TEST(DosHostError, HostFailuresGetDosTexts) {
  struct Case {
    int error;
    HostOperation operation;
    // False turns ENOENT and ENOTDIR into "Disk not ready", but EIO keeps its own text even then.
    bool driveReady;
    std::string text;
  };
  // For instance, EACCES gives "Permission denied" for an open but "Path/File access error" for
  // entering a directory.
  const std::vector<Case> cases = {
      {ENOENT, HostOperation::kEnterDirectory, true, "Path not found"},
      {ENOENT, HostOperation::kOpenFile, true, "Path not found"},
      {ENOENT, HostOperation::kDeleteFile, true, "File not found"},
      {ENOENT, HostOperation::kEnterDirectory, false, "Disk not ready"},
      {ENOTDIR, HostOperation::kOpenFile, false, "Disk not ready"},
      {EACCES, HostOperation::kEnterDirectory, true, "Path/File access error"},
      {EACCES, HostOperation::kOpenFile, true, "Permission denied"},
      {EROFS, HostOperation::kOpenFile, true, "Permission denied"},
      {EPERM, HostOperation::kDeleteFile, true, "Path/File access error"},
      {EISDIR, HostOperation::kOpenFile, true, "Path/File access error"},
      {EMFILE, HostOperation::kOpenFile, true, "Too many files"},
      {ENFILE, HostOperation::kEnterDirectory, true, "Too many files"},
      {ENOSPC, HostOperation::kWriteFile, true, "Disk full"},
      {EDQUOT, HostOperation::kOpenFile, true, "Disk full"},
      {EIO, HostOperation::kWriteFile, true, "Device I/O error"},
      {EIO, HostOperation::kEnterDirectory, false, "Device I/O error"},
      {ENAMETOOLONG, HostOperation::kOpenFile, true, "Bad file name"},
      {ENOMEDIUM, HostOperation::kEnterDirectory, true, "Disk not ready"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DosErrorText(platform::DosErrorCodeOf(c.error, c.operation, c.driveReady)),
              c.text)
        << "errno " << c.error << " operation " << static_cast<int>(c.operation);
  }
}

}  // namespace

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The errors a DOS operation fails with, numbered and worded as the BASIC
// runtime reports them (its ERR codes and messages).
enum class DosErrorCode {
  kIllegalFunctionCall = 5,   // a value out of range (a screen position, a drive letter)
  kSubscriptOutOfRange = 9,   // an array left without an element
  kBadFileNameOrNumber = 52,  // no file open, or a name that names no file
  kFileNotFound = 53,         // a file to delete or to read is not there
  kFileAlreadyOpen = 55,      // the one file channel is in use
  kDeviceIoError = 57,        // any host failure that has no better word
  kDiskFull = 61,             // no space left, a quota or a file-size limit
  kBadFileName = 64,          // a character DOS refuses, a name too long
  kTooManyFiles = 67,         // no descriptor left
  kDeviceUnavailable = 68,    // a drive letter the drive table lacks
  kPermissionDenied = 70,     // a file that this user may not open
  kDiskNotReady = 71,         // the drive's host directory has gone
  kPathFileAccessError = 75,  // a directory where a file was named, or access refused
  kPathNotFound = 76,         // a directory on the way is missing
};

// The message of a code: "Path not found", ...
std::string_view DosErrorText(DosErrorCode code);

// A failed DOS operation: its code and the path or drive it concerned.
// Untrapped, it ends the run with a report of the code's text.
class DosError : public std::runtime_error {
 public:
  explicit DosError(DosErrorCode code, std::string subject = {})
      : std::runtime_error(std::string(DosErrorText(code))),
        code_(code),
        subject_(std::move(subject)) {}

  DosErrorCode Code() const { return code_; }
  std::string Text() const { return what(); }
  const std::string& Subject() const { return subject_; }

 private:
  DosErrorCode code_;
  std::string subject_;
};

// Raises DosError with code about subject.
[[noreturn]] inline void RaiseDosError(DosErrorCode code, std::string subject) {
  throw DosError(code, std::move(subject));
}

}  // namespace platform

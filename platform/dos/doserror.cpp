/*
 * Turns an error code into its message by searching a fixed table. DosError calls this while it is
 * being constructed, so the message is settled when the error is made.
 */
#include "platform/dos/doserror.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

struct CodeText {
  DosErrorCode code;
  std::string_view text;
};

// The size is spelled out: a row too many does not compile, while a row too few leaves an entry
// with code 0 and empty text.
constexpr std::array<CodeText, 14> kTexts = {{
    {DosErrorCode::kIllegalFunctionCall, "Illegal function call"},
    {DosErrorCode::kSubscriptOutOfRange, "Subscript out of range"},
    {DosErrorCode::kBadFileNameOrNumber, "Bad file name or number"},
    {DosErrorCode::kFileNotFound, "File not found"},
    {DosErrorCode::kFileAlreadyOpen, "File already open"},
    {DosErrorCode::kDeviceIoError, "Device I/O error"},
    {DosErrorCode::kDiskFull, "Disk full"},
    {DosErrorCode::kBadFileName, "Bad file name"},
    {DosErrorCode::kTooManyFiles, "Too many files"},
    {DosErrorCode::kDeviceUnavailable, "Device unavailable"},
    {DosErrorCode::kPermissionDenied, "Permission denied"},
    {DosErrorCode::kDiskNotReady, "Disk not ready"},
    {DosErrorCode::kPathFileAccessError, "Path/File access error"},
    {DosErrorCode::kPathNotFound, "Path not found"},
}};

}  // namespace

std::string_view DosErrorText(DosErrorCode code) {
  const auto found = std::find_if(kTexts.begin(), kTexts.end(),
                                  [code](const CodeText& entry) { return entry.code == code; });
  // A value without a row still gets a text. The views point at string literals, so they stay
  // valid throughout.
  return found != kTexts.end() ? found->text : "Unprintable error";
}

}  // namespace platform

/*
 * Checks the one-line text made from a DosError: the prefix "zvsetbmp", the message for the
 * error's code and, when the error names one, the path, drive or statement concerned, joined by
 * colons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/doserror.h"
#include "zvsetbmp/program/errortraps.h"

namespace {

TEST(FailureReportTest, NamesTheErrorAndWhatItConcerned) {
  struct Case {
    platform::DosError error;
    std::string report;
  };
  // The device error is built without a subject, so its report must end after the message, with no
  // colon left hanging.
  const std::vector<Case> cases = {
      {platform::DosError(platform::DosErrorCode::kPathNotFound, "C:\\GAMES"),
       "zvsetbmp: Path not found: C:\\GAMES"},
      {platform::DosError(platform::DosErrorCode::kDiskNotReady, "D:"),
       "zvsetbmp: Disk not ready: D:"},
      {platform::DosError(platform::DosErrorCode::kDeviceIoError), "zvsetbmp: Device I/O error"},
      {platform::DosError(platform::DosErrorCode::kIllegalFunctionCall, "LOCATE"),
       "zvsetbmp: Illegal function call: LOCATE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zvsetbmp::FailureReport(c.error), c.report);
  }
}

}  // namespace

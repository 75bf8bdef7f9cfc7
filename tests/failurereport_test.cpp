#include "zvsetbmp/program/failurereport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/doserror.h"

namespace {

TEST(FailureReportTest, NamesTheErrorAndWhatItConcerned) {
  struct Case {
    platform::DosError error;
    std::string report;
  };
  const std::vector<Case> cases = {
      {platform::DosError("Path not found", "C:\\GAMES"), "zvsetbmp: Path not found: C:\\GAMES"},
      {platform::DosError("Disk not ready", "D:"), "zvsetbmp: Disk not ready: D:"},
      {platform::DosError("Device I/O error"), "zvsetbmp: Device I/O error"},
      {platform::IllegalFunctionCall("LOCATE"), "zvsetbmp: Illegal function call: LOCATE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zvsetbmp::FailureReport(c.error), c.report);
  }
}

}  // namespace

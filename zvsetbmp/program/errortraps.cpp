/*
 * Joins the report's parts with colons; an error without a subject ends after its text.
 */
#include "zvsetbmp/program/errortraps.h"

namespace zvsetbmp {

std::string FailureReport(const platform::DosError& error) {
  std::string report = "zvsetbmp: " + error.Text();
  if (!error.Subject().empty()) {
    report += ": " + error.Subject();
  }
  return report;
}

}  // namespace zvsetbmp

#pragma once

#include <string>

#include "platform/dos/doserror.h"

namespace zvsetbmp {

// The line that ends a run cut short by a DOS failure nothing trapped: the
// program's name, the DOS error text and the path or drive it concerned,
// e.g. "zvsetbmp: Path not found: C:\GAMES". CP437, without a line end.
std::string FailureReport(const platform::DosError& error);

}  // namespace zvsetbmp

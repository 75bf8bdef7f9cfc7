#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/dosfiles.h"
#include "zvsetbmp/program/state.h"
#include "zvsetbmp/program/stringlist.h"

namespace zvsetbmp {

// The paths a random-pick file's text holds: one a line, each ended by CR LF
// or LF (the last perhaps by nothing), blanks at a line's end left out, as
// DOS leaves them out of a name; empty lines give none.
std::vector<std::string> PickFilePaths(std::string_view text);

// One truth value for each entry of list: ticked when its path is among
// paths as DOS compares paths (letters in either case), else not.
std::vector<Truth> TicksOf(const StringList& list, const std::vector<std::string>& paths);

// The whole content of a DOS file; raises DosError when it cannot be read.
std::string ReadDosFile(platform::DosFiles& dos, std::string_view name);

}  // namespace zvsetbmp

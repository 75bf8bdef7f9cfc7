#pragma once

#include <cstddef>
#include <string>

#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"

namespace zvsetbmp {

// The most DOS passes a program of what follows its name on the command
// line: the rest is cut off.
inline constexpr std::size_t kLongestCommandTail = 126;

// A directory as the batch file names it, so that it runs from anywhere:
// whole, and without the backslash that ends a root (C:\ gives C:). It is
// the directory in which the check opened PATHFIND.TST.
std::string WholeDirectory(const platform::DosFiles& dos, const std::string& directory);

// What follows ZARVONEL on the batch file's first line, as the randomiser
// gets it: " -R", the random-pick file's whole name, " -P" and the Windows
// directory.
std::string RandomiserTail(const platform::DosFiles& dos, const std::string& pickFileName,
                           const std::string& windowsDir);

// The notice that the randomiser's command line would be tailLength
// characters long, of which the random-pick file's name takes pickLength;
// waits for any key.
void ShowTailTooLong(platform::Console& console, std::size_t tailLength, std::size_t pickLength);

}  // namespace zvsetbmp

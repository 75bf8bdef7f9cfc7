#pragma once

#include <string>
#include <string_view>

namespace platform {

// A CP437 character as DOS shows it in a file name: a-z and the accented
// letters that have a capital in CP437 become upper case. (The program's
// UpperCase of keys knows only a-z: the two differ on purpose.)
char DosUpper(char cp437);

// A CP437 text with DosUpper applied to each character.
std::string DosUpper(std::string_view cp437);

// Appends the DOS form of a host file name (UTF-8) to out. Returns false,
// leaving out as it was, when DOS cannot show the name: not UTF-8, a
// character that CP437 lacks, or a path separator or drive colon in it.
bool AppendDosName(std::string_view hostName, std::string& out);

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

namespace platform {

// A CP437 character as DOS shows it in a file name: a-z and the accented
// letters that have a capital in CP437 become upper case. (AsciiUpper,
// below, knows only a-z: the two differ on purpose.)
char DosUpper(char cp437);

// A CP437 text with DosUpper applied to each character.
std::string DosUpper(std::string_view cp437);

// A character with a to z made A to Z and every other byte as it is: how
// DOSBox upper-cases host names, and how keys and drive letters are read.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A text, a key's included (extended scan codes stay as they are), with
// AsciiUpper applied to each character.
std::string AsciiUpper(std::string_view text);

// A host name as DOSBox begins its 8.3 name: its blanks left out and
// AsciiUpper applied, into out. Whether it held a blank, which forces an
// alias.
bool UpperWithoutBlanks(std::string_view hostName, std::string& out);

// Who a name's characters are counted for. Every set holds the letters A to
// Z, the digits and ! # $ % & ' ( ) - . @ _ ` ~; beyond those:
enum class NameCharacters {
  // DOS (as DOSBox runs it) in a name: also + ^ { }, the wildcards * and ?,
  // and CP437's 0xA0, 0xBD, 0xE5, 0xF6 and 0xFF.
  kDos,
  // A file to open: kDos without the wildcards and +.
  kOpened,
  // A name field, where a whole path is typed: also + , : < = > and the
  // backslash, but neither ^ { } nor any byte from 0x80 on.
  kTyped,
};

// Whether an upper-case character belongs to the set.
bool IsNameCharacter(char c, NameCharacters set);

}  // namespace platform

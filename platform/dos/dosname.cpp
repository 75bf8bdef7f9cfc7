/*
 * Upper-cases DOS names and tells which characters a name may hold. Both work byte by byte on
 * tables built at compile time, so a lookup is one array access.
 */
#include "platform/dos/dosname.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr auto kUpperCase = [] {
  std::array<char, 256> table{};
  // Each byte first maps to itself, so digits, signs and letters without a CP437 capital pass
  // through unchanged.
  for (std::size_t code = 0; code < table.size(); ++code) {
    table[code] = static_cast<char>(code);
  }
  for (std::size_t code = 'a'; code <= 'z'; ++code) {
    table[code] = static_cast<char>(code - 'a' + 'A');
  }
  // CP437 lower-case letters whose capital CP437 also has.
  constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kAccented = {{
      {0x81, 0x9A},  // u umlaut
      {0x82, 0x90},  // e acute
      {0x84, 0x8E},  // a umlaut
      {0x86, 0x8F},  // a ring
      {0x87, 0x80},  // c cedilla
      {0x91, 0x92},  // ae
      {0x94, 0x99},  // o umlaut
      {0xA4, 0xA5},  // n tilde
  }};
  for (const auto& [lower, upper] : kAccented) {
    table[lower] = static_cast<char>(upper);
  }
  return table;
}();

// Set values must stay below 8, or the bit is lost in the cast to a byte.
constexpr std::uint8_t Bit(NameCharacters set) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(set));
}

// For each byte, the sets that hold it, one bit each.
constexpr auto kNameCharacterSets = [] {
  std::array<std::uint8_t, 256> sets{};
  const auto add = [&sets](std::string_view characters, std::uint8_t bits) {
    for (char c : characters) {
      // The cast matters where char is signed: 0xA0 would otherwise be a negative index.
      sets[static_cast<std::uint8_t>(c)] |= bits;
    }
  };
  using enum NameCharacters;
  // Lower-case letters are in none of the sets, so a name has to be upper-cased before it is
  // checked.
  add("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()-.@_`~", Bit(kDos) | Bit(kOpened) | Bit(kTyped));
  add("^{}\xA0\xBD\xE5\xF6\xFF", Bit(kDos) | Bit(kOpened));
  add("+", Bit(kDos) | Bit(kTyped));
  add("*?", Bit(kDos));
  add(",:<=>\\", Bit(kTyped));
  return sets;
}();

template <typename Upper>
std::string EachUpper(std::string_view text, Upper upper) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    result += upper(c);
  }
  return result;
}

}  // namespace

char DosUpper(char cp437) {
  return kUpperCase[static_cast<std::uint8_t>(cp437)];
}

std::string DosUpper(std::string_view cp437) {
  return EachUpper(cp437, [](char c) { return DosUpper(c); });
}

std::string AsciiUpper(std::string_view text) {
  return EachUpper(text, [](char c) { return AsciiUpper(c); });
}

// Gives "MYFILE.TXT" and true for "my file.txt". out is cleared first, so hostName must not be a
// view into it.
bool UpperWithoutBlanks(std::string_view hostName, std::string& out) {
  out.clear();
  bool blank = false;
  for (char c : hostName) {
    if (c == ' ') {
      blank = true;
    } else {
      out += AsciiUpper(c);
    }
  }
  return blank;
}

// Bytes that no set lists have no bits and fail every check; "," passes for kTyped only.
bool IsNameCharacter(char c, NameCharacters set) {
  return (kNameCharacterSets[static_cast<std::uint8_t>(c)] & Bit(set)) != 0;
}

}  // namespace platform

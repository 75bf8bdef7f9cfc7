#include "platform/dos/dosname.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr auto kUpperCase = [] {
  std::array<char, 256> table{};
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

}  // namespace

char DosUpper(char cp437) {
  return kUpperCase[static_cast<std::uint8_t>(cp437)];
}

std::string DosUpper(std::string_view cp437) {
  std::string upper;
  upper.reserve(cp437.size());
  for (char c : cp437) {
    upper += DosUpper(c);
  }
  return upper;
}

}  // namespace platform

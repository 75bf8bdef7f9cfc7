#include "platform/terminal/keydecoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/utf8.h"
#include "platform/screen/keys.h"
#include "platform/terminal/doskeymap.h"
#include "platform/terminal/sgrmouse.h"

namespace platform {

namespace {

constexpr int kLargestParameter = 1 << 20;
// What a terminal's answer to a query gives: nothing.
const std::string kNoKey;

// One key found at the start of the bytes: how many bytes it took.
struct Parsed {
  std::size_t length;
  std::string key;
};
// Nothing: the bytes so far may begin a longer key.
using ParseResult = std::optional<Parsed>;

Modifiers operator|(Modifiers a, Modifiers b) {
  return Modifiers{a.shift || b.shift, a.alt || b.alt, a.ctrl || b.ctrl};
}

constexpr Modifiers kAlt{false, true, false};
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, false, true};

// A key cut off: more may come, or when none came in time, a key no control
// acts on.
ParseResult Unfinished(std::string_view bytes, bool expired) {
  return expired ? ParseResult{Parsed{bytes.size(), NoDosKey()}} : std::nullopt;
}

// A character above 127 at bytes[at]: its CP437 code when it has one.
ParseResult ParseCharacter(std::string_view bytes, std::size_t at, bool utf8, bool expired) {
  if (!utf8) {
    return Parsed{at + 1, NoDosKey()};
  }
  const Utf8Sequence sequence = DecodeUtf8(bytes.substr(at));
  if (sequence.cutShort) {
    return Unfinished(bytes, expired);
  }
  const std::optional<std::uint8_t> cp437 =
      sequence.codePoint ? UnicodeToCp437(*sequence.codePoint) : std::nullopt;
  return Parsed{at + sequence.length,
                cp437 ? std::string(1, static_cast<char>(*cp437)) : NoDosKey()};
}

// The numbers of a sequence's parameters, split at ';' (of kitty's ':'
// sub-parameters the first); an empty one is 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers(1, 0);
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter) {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), kLargestParameter);
    }
  }
  return numbers;
}

Modifiers ModifiersAt(const std::vector<int>& parameters, std::size_t index) {
  return ModifiersFromParameter(index < parameters.size() ? parameters[index] : 1);
}

// Kitty's keypad keys, from its private-use code for keypad 0 on.
constexpr char32_t kKittyKeypadZero = 57399;
constexpr std::string_view kKittyKeypadCharacters = "0123456789./*-+\r=,";
constexpr char32_t kKittyKeypadLeft = 57417;
constexpr std::array<EditingKey, 11> kKittyKeypadEditing = {
    EditingKey::Left,   EditingKey::Right,    EditingKey::Up,   EditingKey::Down,
    EditingKey::PageUp, EditingKey::PageDown, EditingKey::Home, EditingKey::End,
    EditingKey::Insert, EditingKey::Delete,   EditingKey::Begin};

// A key given by its Unicode code point, as kitty's CSI u and xterm's
// "CSI 27 ; modifiers ; code ~" give it.
std::string CodePointKey(int codePoint, Modifiers modifiers) {
  const auto code = static_cast<char32_t>(codePoint);
  if (code < 128) {
    return DosAsciiKey(static_cast<char>(code), modifiers);
  }
  if (code >= kKittyKeypadZero && code < kKittyKeypadZero + kKittyKeypadCharacters.size()) {
    return DosKeypadKey(kKittyKeypadCharacters[code - kKittyKeypadZero], modifiers);
  }
  if (code >= kKittyKeypadLeft && code < kKittyKeypadLeft + kKittyKeypadEditing.size()) {
    return DosEditingKey(kKittyKeypadEditing[code - kKittyKeypadLeft], modifiers);
  }
  const std::optional<std::uint8_t> cp437 = UnicodeToCp437(code);
  if (cp437 && !modifiers.alt && !modifiers.ctrl) {
    return std::string(1, static_cast<char>(*cp437));
  }
  return NoDosKey();
}

// The function key numbers of the vt220-style "CSI n ~" keys, from n = 11
// on (0 for a number that is no key). F13 to F20 are Shift-F3 to Shift-F10,
// as the Linux console and rxvt send them.
constexpr std::array<int, 24> kTildeFunctionKeys = {1,  2,  3,  4,  5, 0,  6,  7, 8,  9,  10, 0,
                                                    11, 12, 13, 14, 0, 15, 16, 0, 17, 18, 19, 20};
constexpr int kFirstTildeFunctionKey = 11;
constexpr int kShiftedFunctionKeys = 10;

// "CSI n ~" and rxvt's "CSI n ^" (Ctrl), "CSI n $" (Shift), "CSI n @" (both).
std::string TildeKey(int number, Modifiers modifiers) {
  constexpr std::array<EditingKey, 8> kEditing = {
      EditingKey::Home,   EditingKey::Insert,   EditingKey::Delete, EditingKey::End,
      EditingKey::PageUp, EditingKey::PageDown, EditingKey::Home,   EditingKey::End};
  if (number >= 1 && number <= static_cast<int>(kEditing.size())) {
    return DosEditingKey(kEditing[static_cast<std::size_t>(number - 1)], modifiers);
  }
  const int index = number - kFirstTildeFunctionKey;
  if (index < 0 || index >= static_cast<int>(kTildeFunctionKeys.size())) {
    return NoDosKey();
  }
  const int function = kTildeFunctionKeys[static_cast<std::size_t>(index)];
  if (function > 12) {
    return DosFunctionKey(function - kShiftedFunctionKeys, modifiers | kShift);
  }
  return function == 0 ? NoDosKey() : DosFunctionKey(function, modifiers);
}

// The keys that CSI and SS3 sequences share by their final byte.
std::optional<std::string> CursorOrFunctionKey(char final, Modifiers modifiers) {
  switch (final) {
    case 'A':
      return DosEditingKey(EditingKey::Up, modifiers);
    case 'B':
      return DosEditingKey(EditingKey::Down, modifiers);
    case 'C':
      return DosEditingKey(EditingKey::Right, modifiers);
    case 'D':
      return DosEditingKey(EditingKey::Left, modifiers);
    case 'H':
      return DosEditingKey(EditingKey::Home, modifiers);
    case 'F':
      return DosEditingKey(EditingKey::End, modifiers);
    case 'E':
    case 'G':  // the Linux console's
      return DosEditingKey(EditingKey::Begin, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return DosFunctionKey(final - 'P' + 1, modifiers);
    case 'Z':
      return DosAsciiKey(kTab, modifiers | kShift);
    default:
      return std::nullopt;
  }
}

// rxvt's Shift- (CSI) and Ctrl-arrows (SS3): final 'a' Up to 'd' Left.
std::optional<std::string> RxvtArrow(char final, Modifiers modifiers) {
  constexpr std::array<EditingKey, 4> kArrows = {EditingKey::Up, EditingKey::Down,
                                                 EditingKey::Right, EditingKey::Left};
  if (final < 'a' || final > 'd') {
    return std::nullopt;
  }
  return DosEditingKey(kArrows[static_cast<std::size_t>(final - 'a')], modifiers);
}

// st's keypad Ins and Del with the keypad in numeric mode: the insert mode
// "CSI 4 h" and the character deletion "CSI P", as they would edit a line.
std::optional<std::string> StKeypadEditingKey(std::string_view parameterText, char final,
                                              Modifiers held) {
  if (final == 'h' && parameterText == "4") {
    return DosEditingKey(EditingKey::Insert, held);
  }
  if (final == 'P' && parameterText.empty()) {
    return DosEditingKey(EditingKey::Delete, held);
  }
  return std::nullopt;
}

std::string ControlSequenceKey(std::string_view parameterText, std::string_view intermediates,
                               char final, Modifiers held) {
  if (intermediates.empty() && parameterText.starts_with('<') && (final == 'M' || final == 'm')) {
    return SgrMouseKey(parameterText.substr(1), final == 'M');
  }
  // Private markers and intermediates mark reports, not keys.
  if (!intermediates.empty() ||
      (!parameterText.empty() && parameterText.front() >= '<' && parameterText.front() <= '?')) {
    return NoDosKey();
  }
  const std::vector<int> parameters = Parameters(parameterText);
  const Modifiers modifiers = ModifiersAt(parameters, 1) | held;
  if (std::optional<std::string> key = StKeypadEditingKey(parameterText, final, held)) {
    return *key;
  }
  if (std::optional<std::string> key = CursorOrFunctionKey(final, modifiers)) {
    return *key;
  }
  if (std::optional<std::string> key = RxvtArrow(final, modifiers | kShift)) {
    return *key;
  }
  constexpr int kModifiedCharacter = 27;  // xterm's modifyOtherKeys form
  switch (final) {
    case '~':
      if (parameters[0] == kModifiedCharacter && parameters.size() >= 3) {
        return CodePointKey(parameters[2], modifiers);
      }
      return TildeKey(parameters[0], modifiers);
    case '^':
      return TildeKey(parameters[0], modifiers | kCtrl);
    case '$':
      return TildeKey(parameters[0], modifiers | kShift);
    case '@':
      return TildeKey(parameters[0], modifiers | kCtrl | kShift);
    case 'u':
      return CodePointKey(parameters[0], modifiers);
    default:
      return NoDosKey();
  }
}

std::string Ss3Key(std::string_view parameterText, char final, Modifiers held) {
  const std::vector<int> parameters = Parameters(parameterText);
  const Modifiers modifiers = ModifiersAt(parameters, parameters.size() - 1) | held;
  if (std::optional<std::string> key = CursorOrFunctionKey(final, modifiers)) {
    return *key;
  }
  if (std::optional<std::string> key = RxvtArrow(final, modifiers | kCtrl)) {
    return *key;
  }
  // The keypad in application mode: 'M' Enter, 'I' Tab and 'j' to 'y' the
  // characters "*+,-./0123456789", each 64 below its final byte.
  if (final == 'M' || final == 'I' || (final >= 'j' && final <= 'y')) {
    return DosKeypadKey(static_cast<char>(final - 64), modifiers);
  }
  switch (final) {
    case 'X':
      return DosKeypadKey('=', modifiers);
    case ' ':
      return DosKeypadKey(' ', modifiers);
    default:
      return NoDosKey();
  }
}

bool IsParameterByte(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool IsIntermediateByte(char c) {
  return c >= 0x20 && c <= 0x2F && c != '$';  // rxvt ends Shift forms with '$'
}
bool IsFinalByte(char c) {
  return (c >= 0x40 && c <= 0x7E) || c == '$';
}

// ESC [ at bytes[0]: a control sequence.
ParseResult ParseControlSequence(std::string_view bytes, Modifiers held, bool expired) {
  constexpr std::size_t kStart = 2;
  if (bytes.size() > kStart && bytes[kStart] == '[') {  // Linux console F1-F5: ESC [ [ A-E
    if (bytes.size() == kStart + 1) {
      return Unfinished(bytes, expired);
    }
    const char final = bytes[kStart + 1];
    return Parsed{kStart + 2, final >= 'A' && final <= 'E' ? DosFunctionKey(final - 'A' + 1, held)
                                                           : NoDosKey()};
  }
  std::size_t at = kStart;
  while (at < bytes.size() && IsParameterByte(bytes[at])) {
    ++at;
  }
  const std::size_t parametersEnd = at;
  while (at < bytes.size() && IsIntermediateByte(bytes[at])) {
    ++at;
  }
  if (at == bytes.size()) {
    return Unfinished(bytes, expired);
  }
  if (!IsFinalByte(bytes[at])) {
    return Parsed{at, NoDosKey()};  // broken off by a byte that is no part of it
  }
  const std::string_view parameterText = bytes.substr(kStart, parametersEnd - kStart);
  if (parameterText.starts_with('?') && bytes[at] == 'c' && parametersEnd == at) {
    return Parsed{at + 1, kNoKey};  // the terminal's attributes, asked at start
  }
  return Parsed{at + 1,
                ControlSequenceKey(parameterText, bytes.substr(parametersEnd, at - parametersEnd),
                                   bytes[at], held)};
}

// ESC P at bytes[0]: a setting the terminal reports as asked at start
// (ESC P, a digit, "$r", the setting, ESC and a backslash), which is no key;
// any other ESC P is Alt-P.
ParseResult ParseSettingReport(std::string_view bytes, Modifiers held, bool expired) {
  constexpr std::string_view kIntroducer = "$r";
  constexpr std::string_view kTerminator = "\x1b\\";
  constexpr std::size_t kStart = 2;
  const std::string_view head = bytes.substr(kStart, 1 + kIntroducer.size());
  const bool report =
      head.empty() || (head[0] >= '0' && head[0] <= '9' && kIntroducer.starts_with(head.substr(1)));
  const Parsed altP{kStart, DosAsciiKey('P', held | kAlt)};
  if (!report) {
    return altP;
  }
  if (head.size() < 1 + kIntroducer.size()) {
    return expired ? ParseResult{altP} : std::nullopt;
  }
  const std::size_t end = bytes.find(kTerminator, kStart + head.size());
  if (end == std::string_view::npos) {
    return expired ? ParseResult{Parsed{bytes.size(), kNoKey}} : std::nullopt;
  }
  return Parsed{end + kTerminator.size(), kNoKey};
}

// ESC O at bytes[0]: an SS3 sequence, with the modifier parameter some
// terminals put before the final byte.
ParseResult ParseSs3(std::string_view bytes, Modifiers held, bool expired) {
  constexpr std::size_t kStart = 2;
  std::size_t at = kStart;
  while (at < bytes.size() && IsParameterByte(bytes[at])) {
    ++at;
  }
  if (at == bytes.size()) {
    return Unfinished(bytes, expired);
  }
  const char final = bytes[at];
  if (final < 0x20 || final > 0x7E) {
    return Parsed{at, NoDosKey()};
  }
  return Parsed{at + 1, Ss3Key(bytes.substr(kStart, at - kStart), final, held)};
}

// ESC and a character: Alt held. ESC alone, and ESC [ or ESC O that no
// sequence follows in time, are ESC, Alt-[ and Alt-O.
ParseResult ParseEscape(std::string_view bytes, Modifiers held, bool utf8, bool expired) {
  if (bytes.size() == 1) {
    return expired ? ParseResult{Parsed{1, DosAsciiKey(kEscape, held)}} : std::nullopt;
  }
  const char second = bytes[1];
  if ((second == '[' || second == 'O') && bytes.size() == 2 && expired) {
    return Parsed{2, DosAsciiKey(second, held | kAlt)};
  }
  if (second == '[') {
    return ParseControlSequence(bytes, held, expired);
  }
  if (second == 'O') {
    return ParseSs3(bytes, held, expired);
  }
  if (second == 'P') {
    return ParseSettingReport(bytes, held, expired);
  }
  if (second == kEscape && !held.alt) {  // ESC before a sequence: the sequence with Alt
    if (bytes.size() == 2) {
      return expired ? ParseResult{Parsed{2, DosAsciiKey(kEscape, kAlt)}} : std::nullopt;
    }
    if (bytes[2] == '[' || bytes[2] == 'O') {
      ParseResult inner = ParseEscape(bytes.substr(1), kAlt, utf8, expired);
      if (inner) {
        inner->length += 1;
      }
      return inner;
    }
  }
  // Other control bytes after ESC are keys of their own (ESC, then Ctrl-C
  // typed quickly, must still interrupt).
  if (static_cast<unsigned char>(second) < 0x20 && second != kEnter && second != kTab &&
      second != kBackspace && second != kEscape) {
    return Parsed{1, DosAsciiKey(kEscape, held)};
  }
  if (static_cast<unsigned char>(second) < 0x80) {
    return Parsed{2, DosAsciiKey(second, held | kAlt)};
  }
  ParseResult character = ParseCharacter(bytes, 1, utf8, expired);
  if (character) {
    character->key = NoDosKey();  // DOS has no Alt code for it
  }
  return character;
}

ParseResult ParseKey(std::string_view bytes, bool utf8, bool expired) {
  const char first = bytes[0];
  if (first == kEscape) {
    return ParseEscape(bytes, Modifiers{}, utf8, expired);
  }
  if (static_cast<unsigned char>(first) < 0x80) {
    return Parsed{1, DosAsciiKey(first, Modifiers{})};
  }
  return ParseCharacter(bytes, 0, utf8, expired);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  held_ += bytes;
  Decode(false);
}

void KeyDecoder::Expire() {
  Decode(true);
}

void KeyDecoder::Decode(bool expired) {
  std::size_t start = 0;
  // The bytes of the keys decoded go, even when the filter throws.
  const struct Taken {
    std::string& held;
    const std::size_t& start;
    ~Taken() { held.erase(0, start); }
  } taken{held_, start};
  while (start < held_.size()) {
    ParseResult parsed = ParseKey(std::string_view(held_).substr(start), utf8_, expired);
    if (!parsed) {
      break;
    }
    start += parsed->length;
    if (parsed->key.empty()) {
      continue;  // a report that is no key
    }
    if (!filter_ || filter_(parsed->key)) {
      keys_.push_back(std::move(parsed->key));
    }
  }
}

std::string KeyDecoder::TakeKey() {
  if (keys_.empty()) {
    return {};
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace platform

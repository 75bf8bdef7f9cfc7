#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/celllook.h"

namespace platform {

// The question put to the terminal at start: a background in 24-bit colour
// set, the terminal asked how it holds it (DECRQSS on SGR), the colours
// reset, then its attributes asked (DA1), which every terminal answers, so
// that the answers end there.
inline constexpr std::string_view kColourQuery = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m\x1b[c";

// What the bytes read after the question hold: whether the answers are
// complete, the colours the terminal reported holding (24-bit where it kept
// the colour, 256 where it took a palette entry for it), and the other bytes,
// keys typed ahead, in their order.
struct ColourReplies {
  bool complete = false;
  std::optional<ColourDepth> depth;
  std::string typeAhead;
};
ColourReplies ReadColourReplies(std::string_view bytes);

// Asks the terminal, and reads its answers for at most `wait`.
ColourReplies AskTerminalColours(int input, int output, std::chrono::milliseconds wait);

// The colours the DOS screen is drawn in: the terminal's terminfo's, or
// more where COLORTERM claims 24-bit colour or the terminal answered so
// (colorterm may be null).
ColourDepth ChooseColourDepth(ColourDepth terminfo, const char* colorterm,
                              std::optional<ColourDepth> answered);

// Whether the terminal is worth asking: not where COLORTERM tells already,
// nor on the Linux console, which takes the question's ESC P for a palette
// change.
bool WorthAskingColours(const char* term, const char* colorterm);

}  // namespace platform

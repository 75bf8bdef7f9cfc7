/*
 * Finds out how many colours the terminal can show by asking it and sorting its answers from keys
 * typed meanwhile. AskTerminalColours sends the question and gathers bytes until the attributes
 * report, the last answer, has come or the time is up. ReadColourReplies does the sorting and
 * keeps no state between calls. ChooseColourDepth then weighs the answer against terminfo and
 * COLORTERM.
 */
#include "platform/terminal/colourquery.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/terminal/terminalwrite.h"

namespace platform {

namespace {

constexpr std::string_view kSettingReport = "\x1bP";
constexpr std::string_view kStringEnd = "\x1b\\";
constexpr std::string_view kAttributesReport = "\x1b[?";

bool ClaimsTrueColour(const char* colorterm) {
  const std::string_view claimed = colorterm != nullptr ? colorterm : "";
  return claimed == "truecolor" || claimed == "24bit";
}

// The colours the SGR setting reported holds: the 24-bit background kept, in
// either of xterm's and kitty's forms, or a palette entry in its place.
std::optional<ColourDepth> DepthOfSetting(std::string_view setting) {
  if (setting.find("48:2:") != std::string_view::npos ||
      setting.find("48;2;") != std::string_view::npos) {
    return ColourDepth::TrueColour;
  }
  if (setting.find("48;5;") != std::string_view::npos ||
      setting.find("48:5:") != std::string_view::npos) {
    return ColourDepth::Palette256;
  }
  return std::nullopt;
}

// The length of the attributes report at bytes[0] (ESC [ ? digits and ';',
// 'c'), or 0 when there is none there in full.
std::size_t AttributesReportLength(std::string_view bytes) {
  if (!bytes.starts_with(kAttributesReport)) {
    return 0;
  }
  std::size_t at = kAttributesReport.size();
  while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) {
    ++at;
  }
  // The final 'c' must have arrived: ESC [ ? 6 2 ; 4 c gives 8, the same bytes without the c give
  // 0.
  return at < bytes.size() && bytes[at] == 'c' ? at + 1 : 0;
}

}  // namespace

ColourReplies ReadColourReplies(std::string_view bytes) {
  ColourReplies replies;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    if (rest.starts_with(kSettingReport)) {
      // A setting report still lacking its end falls through and its bytes count as typed keys for
      // this call; a later call with more bytes reads it whole.
      const std::size_t end = rest.find(kStringEnd);
      if (end != std::string_view::npos) {
        replies.depth = DepthOfSetting(rest.substr(0, end));
        at += end + kStringEnd.size();
        continue;
      }
    }
    if (const std::size_t length = AttributesReportLength(rest); length != 0) {
      replies.complete = true;
      at += length;
      continue;
    }
    replies.typeAhead.push_back(rest.front());
    ++at;
  }
  return replies;
}

ColourReplies AskTerminalColours(int input, int output, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  WriteAll(output, kColourQuery);
  const Clock::time_point end = Clock::now() + wait;
  std::string bytes;
  ColourReplies replies;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    pollfd watched{input, POLLIN, 0};
    // The time left is counted to a fixed end, so a retry after a signal does not lengthen the
    // wait. It is held at 0 or more because poll takes a negative timeout as waiting without
    // limit.
    const int ready = poll(
        &watched, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0 || (watched.revents & POLLIN) == 0) {
      break;
    }
    std::array<char, 256> chunk{};
    const ssize_t n = read(input, chunk.data(), chunk.size());
    if (n <= 0) {
      break;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
    // All bytes so far are read again from the start, since a report may be split between two
    // reads.
    replies = ReadColourReplies(bytes);
    if (replies.complete) {
      return replies;
    }
  }
  // Unanswered in time: what came is kept for the keys; answers still to
  // come are no keys.
  replies = ReadColourReplies(bytes);
  return replies;
}

ColourDepth ChooseColourDepth(ColourDepth terminfo, const char* colorterm,
                              std::optional<ColourDepth> answered) {
  // A claim in COLORTERM comes before whatever the terminal answered.
  const std::optional<ColourDepth> found =
      ClaimsTrueColour(colorterm) ? std::optional(ColourDepth::TrueColour) : answered;
  // This relies on ColourDepth being declared from fewest to most colours. The answer can only
  // raise the depth: Palette256 over a terminfo of Eight gives Palette256, while over TrueColour
  // it changes nothing.
  return found ? std::max(*found, terminfo) : terminfo;
}

bool WorthAskingColours(const char* term, const char* colorterm) {
  const std::string_view type = term != nullptr ? term : "";
  // The prefix also takes in variants such as linux-16color; a null type counts as empty and is
  // still asked.
  return !ClaimsTrueColour(colorterm) && !type.starts_with("linux");
}

}  // namespace platform

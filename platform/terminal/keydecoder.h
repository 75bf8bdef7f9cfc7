#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// How long a byte that may begin a longer key (ESC alone, a sequence cut by
// a read) waits for the rest before it is taken as it stands.
inline constexpr std::chrono::milliseconds kKeySequenceWait{50};

// Turns a terminal's input bytes into DOS keys: one character, or NUL and
// an extended code. Every CSI and SS3 sequence, with its parameters and
// modifiers (xterm, kitty, rxvt and Linux console forms), is one key, and
// so is ESC followed by a character (Alt held). A sequence DOS has no code
// for, and a character outside code page 437, give NoDosKey(); xterm's SGR
// mouse reports give mouse keys (see sgrmouse.h).
class KeyDecoder {
 public:
  // Sees each key as it is decoded, and may act on it: whether it is kept
  // for TakeKey. When it throws, the keys before stay ready and the bytes
  // after stay held.
  using Filter = std::function<bool(const std::string& key)>;

  // utf8: whether the terminal sends UTF-8; else bytes above 127 are
  // characters DOS cannot be given. Without a filter every key is kept.
  explicit KeyDecoder(bool utf8, Filter filter = {}) : utf8_(utf8), filter_(std::move(filter)) {}

  // Takes the bytes of one read; the keys they complete are ready.
  void Feed(std::string_view bytes);

  // Whether bytes are held that more bytes may make into another key.
  bool Holding() const { return !held_.empty(); }

  // No byte followed in time: what is held is taken as it stands (ESC
  // alone is ESC).
  void Expire();

  // Whether a key is ready.
  bool HasKey() const { return !keys_.empty(); }

  // The next key ready, or the empty text when none is.
  std::string TakeKey();

 private:
  void Decode(bool expired);

  bool utf8_;
  Filter filter_;
  std::string held_;
  std::deque<std::string> keys_;
};

}  // namespace platform

#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen/console.h"
#include "platform/screen/keys.h"

namespace testing_support {

// How the keys of a script reach the program: typed ahead, so that any read
// takes them, or each typed only once the program waits for a key.
enum class Typing { Ahead, WhenWaited };

// Keys from a script, as a user types them. A poll without waiting (the
// scan's) sees only keys already typed. beforeRead runs before every ReadKey,
// to look at the screen or the state while the program asks for a key; a
// key's own action runs as the program takes that key. Waiting on an empty
// script is a test failure.
class ScriptedKeys : public platform::KeySource {
 public:
  struct Exhausted : std::runtime_error {
    Exhausted() : std::runtime_error("the key script ran out") {}
  };

  explicit ScriptedKeys(Typing typing = Typing::Ahead) : typing_(typing) {}

  // A key typed as the script types them, with an action for when it is taken.
  void Push(std::string key, std::function<void()> onTaken = {}) {
    Add(std::move(key), typing_ == Typing::Ahead ? 0 : 1, std::move(onTaken));
  }
  // Each character of text as one key.
  void Type(const std::string& text) {
    for (char c : text) {
      Push(std::string(1, c));
    }
  }
  // Ctrl-X, text and Enter: replaces a requester's text and accepts it.
  void ReplaceText(const std::string& text) {
    Push(std::string(1, platform::kCtrlX));
    Type(text);
    Push(std::string(1, platform::kEnter));
  }
  // A key typed ahead, whatever the script's typing.
  void TypeAhead(std::string key) { Add(std::move(key), 0, {}); }
  // A key typed once the program has waited for it `waits` times.
  void PushAfterWaits(std::string key, int waits) { Add(std::move(key), waits, {}); }

  std::size_t Left() const { return keys_.size(); }
  int Reads() const { return reads_; }
  int Waits() const { return waits_; }

  std::function<void()> beforeRead;
  // Whether the program asks for the mouse's events now.
  bool mouseWanted = false;
  // Runs whenever the program lets the terminal catch up (Pump).
  std::function<void()> onPump;

  std::string ReadKey() override {
    ++reads_;
    if (beforeRead) {
      beforeRead();
    }
    if (keys_.empty() || keys_.front().waitsLeft > 0) {
      return {};
    }
    Scripted next = std::move(keys_.front());
    keys_.pop_front();
    if (next.onTaken) {
      next.onTaken();
    }
    return next.key;
  }
  void Pump() override {
    if (onPump) {
      onPump();
    }
  }
  void WantMouse(bool wanted) override { mouseWanted = wanted; }
  void AwaitKey() override {
    ++waits_;
    if (keys_.empty()) {
      throw Exhausted();
    }
    if (keys_.front().waitsLeft > 0) {
      --keys_.front().waitsLeft;
    }
  }

 private:
  struct Scripted {
    std::string key;
    int waitsLeft = 0;
    std::function<void()> onTaken;
  };
  void Add(std::string key, int waits, std::function<void()> onTaken) {
    keys_.push_back({std::move(key), waits, std::move(onTaken)});
  }

  Typing typing_;
  std::deque<Scripted> keys_;
  int reads_ = 0;
  int waits_ = 0;
};

// A screen row's text with trailing blanks removed.
inline std::string TrimmedRow(const platform::Console& console, int row) {
  std::string text = console.RowCodes(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class RecordedTones : public platform::ToneSink {
 public:
  void Tone(double hertz, double ticks) override { tones.emplace_back(hertz, ticks); }
  std::vector<std::pair<double, double>> tones;
};

// A console over scripted keys and recorded tones.
struct FakeConsole {
  explicit FakeConsole(Typing typing = Typing::Ahead) : keys(typing) {}

  ScriptedKeys keys;
  RecordedTones tones;
  platform::Console console{keys, tones};

  std::string Row(int row) const { return TrimmedRow(console, row); }
};

inline const std::string kUp = platform::ExtendedKey(platform::kScanUp);
inline const std::string kDown = platform::ExtendedKey(platform::kScanDown);
inline const std::string kLeft = platform::ExtendedKey(platform::kScanLeft);
inline const std::string kRight = platform::ExtendedKey(platform::kScanRight);
inline const std::string kEnterKey(1, platform::kEnter);
inline const std::string kEscKey(1, platform::kEscape);
inline const std::string kBackspaceKey(1, platform::kBackspace);
inline const std::string kCtrlXKey(1, platform::kCtrlX);
inline const std::string kSpaceKey(1, platform::kSpace);

}  // namespace testing_support

#pragma once

#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"

namespace testing_support {

// Keys from a script; waiting on an empty script is a test failure.
class ScriptedKeys : public platform::KeySource {
 public:
  struct Exhausted : std::runtime_error {
    Exhausted() : std::runtime_error("the key script ran out") {}
  };

  void Push(std::string key) { keys_.push_back(std::move(key)); }
  // Each character of text as one key.
  void Type(const std::string& text) {
    for (char c : text) {
      Push(std::string(1, c));
    }
  }
  std::size_t Left() const { return keys_.size(); }

  std::string ReadKey() override {
    ++reads_;
    if (keys_.empty()) {
      return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  void AwaitKey() override {
    if (keys_.empty()) {
      throw Exhausted();
    }
  }
  int Reads() const { return reads_; }

 private:
  std::deque<std::string> keys_;
  int reads_ = 0;
};

class RecordedTones : public platform::ToneSink {
 public:
  void Tone(double hertz, double ticks) override { tones.emplace_back(hertz, ticks); }
  std::vector<std::pair<double, double>> tones;
};

// A console over a key source of the test's and recorded tones.
template <typename Keys>
struct ConsoleOver {
  Keys keys;
  RecordedTones tones;
  platform::Console console{keys, tones};

  // Row text with trailing blanks removed.
  std::string Row(int row) const {
    std::string text = console.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

using FakeConsole = ConsoleOver<ScriptedKeys>;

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

#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/console.h"
#include "tests/fakes.h"

namespace testing_support {

// A user who types each key only once the program waits for one, unless the
// key was typed ahead. A poll without waiting (the scan's) therefore sees
// only typed-ahead keys. OnRead runs before every ReadKey, to look at the
// screen or the state while the program asks for a key.
class PatientKeys : public platform::KeySource {
 public:
  void Push(std::string key) { keys_.push_back({std::move(key), false}); }
  void TypeAhead(std::string key) { keys_.push_back({std::move(key), true}); }
  std::size_t Left() const { return keys_.size(); }

  std::function<void()> OnRead;

  std::string ReadKey() override {
    if (OnRead) {
      OnRead();
    }
    if (keys_.empty() || !(keys_.front().typedAhead || released_)) {
      return {};
    }
    released_ = false;
    std::string key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
  }
  void AwaitKey() override {
    if (keys_.empty()) {
      throw ScriptedKeys::Exhausted();
    }
    released_ = true;
  }

 private:
  struct Typed {
    std::string key;
    bool typedAhead;
  };
  std::deque<Typed> keys_;
  bool released_ = false;
};

using PatientConsole = ConsoleOver<PatientKeys>;

}  // namespace testing_support

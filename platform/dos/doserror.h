#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// A failed DOS operation: the DOS error text ("Path not found", ...) and the
// path or drive it concerned. Untrapped, it ends the run with a report.
class DosError : public std::runtime_error {
 public:
  explicit DosError(const std::string& text, std::string subject = {})
      : std::runtime_error(text), subject_(std::move(subject)) {}

  std::string Text() const { return what(); }
  const std::string& Subject() const { return subject_; }

 private:
  std::string subject_;
};

// Raises DosError with text about subject.
[[noreturn]] inline void RaiseDosError(const char* text, std::string subject) {
  throw DosError(text, std::move(subject));
}

// DOS error 5, raised by the console for values out of range.
inline DosError IllegalFunctionCall(std::string subject = {}) {
  return DosError("Illegal function call", std::move(subject));
}

}  // namespace platform

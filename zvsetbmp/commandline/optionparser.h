#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zvsetbmp {

// A command line that breaks the rules of the options; what() says how, in
// the words of the GNU tools ("unrecognized option '--fast'").
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One option a program takes. Every member has its default, so that an entry names only what it
// needs.
struct OptionSpec {
  std::string_view name{};   // the long form without "--": "drive"
  char letter = '\0';        // the short form, if any: 'h' for -h
  std::string_view value{};  // what its value is called ("L=DIR"); empty: it takes none
  bool repeatable = false;   // an option with a value may then come more than once
  bool onItsOwn = false;     // asks for something else than a run (--help): own usage line
  std::string_view help{};   // what it does, its lines split by '\n'
};

// An option found on a command line: its place in the table and its value.
struct GivenOption {
  std::size_t option = 0;
  std::string value;
};

// The options of arguments, in the order given, read as getopt_long reads
// them: "--name", "--name=VALUE" and "--name VALUE" (the next argument,
// whatever it is), a long name cut to any prefix that names one option
// alone, "-h", short letters grouped ("-hx") and "-lVALUE" or "-l VALUE";
// "--" ends the options. The program takes no operands, so any argument
// that is not an option is refused, as is an option without a value it
// needs, with one it does not take, and a second of an option given once.
std::vector<GivenOption> ParseOptions(std::span<const OptionSpec> options,
                                      const std::vector<std::string>& arguments);

// The usage lines --help starts with: one for a run, with every option
// that is not on its own, then one for each option on its own.
std::string UsageLines(std::string_view program, std::span<const OptionSpec> options);

// The options' help, one entry each, as --help lists them.
std::string OptionList(std::span<const OptionSpec> options);

}  // namespace zvsetbmp

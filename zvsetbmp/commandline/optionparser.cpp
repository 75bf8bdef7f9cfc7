/*
 * Parses arguments against a table of option specifications, much as GNU getopt_long does, and
 * formats the usage and help texts from the same table, so the three cannot disagree on names.
 * ParseOptions identifies options by their index in the table and returns index and value pairs in
 * the order given. Operands are not accepted, and every misuse ends in a UsageError.
 */
#include "zvsetbmp/commandline/optionparser.h"

#include <algorithm>

namespace zvsetbmp {

namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kHelpColumn = 17;  // where an option's help starts

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string LongForm(const OptionSpec& option) {
  return "--" + std::string(option.name);
}

// The option whose long name is name, or else the one it is the start of.
std::size_t FindLong(std::span<const OptionSpec> options, std::string_view name,
                     std::string_view argument) {
  // An exact match returns at once, even when it begins other names. With options dosbox and
  // dosbox-conf, "dosbox" finds the first, "dosbox-c" the second, and "dos" is ambiguous.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].name == name) {
      return i;
    }
    // Every name starts with the empty string, so without this test "--=x" would be reported as
    // ambiguous, or match the sole option of a table.
    if (!name.empty() && options[i].name.starts_with(name)) {
      starts.push_back(i);
    }
  }
  if (starts.empty()) {
    throw UsageError("unrecognized option " + Quoted(argument));
  }
  if (starts.size() > 1) {
    std::string message =
        "option " + Quoted("--" + std::string(name)) + " is ambiguous; possibilities:";
    for (const std::size_t i : starts) {
      message += " " + Quoted(LongForm(options[i]));
    }
    throw UsageError(message);
  }
  return starts.front();
}

std::size_t FindShort(std::span<const OptionSpec> options, char letter) {
  const auto found =
      std::find_if(options.begin(), options.end(),
                   [letter](const OptionSpec& option) { return option.letter == letter; });
  if (found == options.end()) {
    throw UsageError("invalid option -- " + Quoted(std::string(1, letter)));
  }
  return static_cast<std::size_t>(found - options.begin());
}

// What ParseOptions has read so far.
class OptionsRead {
 public:
  explicit OptionsRead(std::span<const OptionSpec> options)
      : options_(options), seen_(options.size()) {}

  // A repeat is refused only for options that take a value and are not repeatable; plain flags may
  // recur, and each occurrence is recorded. As seen_ goes by index, the short and long forms of an
  // option count as the same one.
  void Take(std::size_t option, std::string value, const std::string& shownAs) {
    const OptionSpec& spec = options_[option];
    if (!spec.value.empty() && !spec.repeatable && seen_[option]) {
      throw UsageError("option " + Quoted(shownAs) + " is given more than once");
    }
    seen_[option] = true;
    given_.push_back({option, std::move(value)});
  }

  // Callable only on an expiring object, as it moves the list out and leaves nothing useful
  // behind.
  std::vector<GivenOption> Given() && { return std::move(given_); }

 private:
  std::span<const OptionSpec> options_;
  std::vector<bool> seen_;
  std::vector<GivenOption> given_;
};

}  // namespace

std::vector<GivenOption> ParseOptions(std::span<const OptionSpec> options,
                                      const std::vector<std::string>& arguments) {
  OptionsRead read(options);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasNext = i + 1 < arguments.size();
    // Has to come before the "--" prefix test, which would otherwise look up an empty name.
    if (argument == "--") {
      if (hasNext) {
        throw UsageError("extra operand " + Quoted(arguments[i + 1]));
      }
      break;
    }
    if (argument.starts_with("--")) {
      const std::size_t equals = argument.find('=');
      // Without "=", equals is npos and the count stays huge after the subtraction, so substr runs
      // to the end. For "--drive=C=/x", equals is 7, the name is "drive" and the value "C=/x".
      const std::string_view name = std::string_view(argument).substr(2, equals - 2);
      const std::size_t option = FindLong(options, name, argument);
      const std::string shownAs = LongForm(options[option]);
      if (options[option].value.empty()) {
        if (equals != std::string::npos) {
          throw UsageError("option " + Quoted(shownAs) + " doesn't allow an argument");
        }
        read.Take(option, "", shownAs);
      } else if (equals != std::string::npos) {
        // "--name=" passes an empty value; that is not the same as a missing one.
        read.Take(option, argument.substr(equals + 1), shownAs);
      } else if (hasNext) {
        // The next argument is taken as the value whatever it looks like, even with a leading "-";
        // advancing i keeps it from being read as an option.
        read.Take(option, arguments[++i], shownAs);
      } else {
        throw UsageError("option " + Quoted(shownAs) + " requires an argument");
      }
    } else if (argument.size() > 1 && argument.front() == '-') {
      // Letters may be run together: flags are taken one by one until an option with a value
      // claims the rest of the argument, or the next argument if nothing is left. A lone "-" never
      // gets here and counts as an operand.
      for (std::size_t j = 1; j < argument.size(); ++j) {
        const std::size_t option = FindShort(options, argument[j]);
        const std::string shownAs = "-" + std::string(1, argument[j]);
        if (options[option].value.empty()) {
          read.Take(option, "", shownAs);
          continue;
        }
        if (j + 1 < argument.size()) {
          read.Take(option, argument.substr(j + 1), shownAs);
        } else if (hasNext) {
          read.Take(option, arguments[++i], shownAs);
        } else {
          throw UsageError("option requires an argument -- " + Quoted(std::string(1, argument[j])));
        }
        // The remaining characters were the value, so they must not be read as further letters.
        break;
      }
    } else {
      throw UsageError("extra operand " + Quoted(argument));
    }
  }
  return std::move(read).Given();
}

std::string UsageLines(std::string_view program, std::span<const OptionSpec> options) {
  const std::string lead = "Usage: " + std::string(program);
  // Pads by the length of "Usage: ", so the program's name lines up under the first line's.
  const std::string otherLead =
      std::string(lead.size() - program.size(), ' ') + std::string(program);
  std::string text = lead;
  // Offset in text where the current line begins; text.size() minus this is the line's length so
  // far.
  std::size_t lineStart = 0;
  for (const OptionSpec& option : options) {
    if (option.onItsOwn) {
      continue;
    }
    std::string word = " [" + LongForm(option);
    word += option.value.empty() ? "]" : " " + std::string(option.value) + "]";
    word += option.repeatable ? "..." : "";
    // Options are never split: at 70 characters a 10-character word would make 80, over 79, and
    // moves to a new line. Each word brings its own leading blank, so indenting by the lead's
    // length aligns it with the first line's options. A word too wide for any line still goes in
    // whole.
    if (text.size() - lineStart + word.size() > kLineWidth) {
      text += "\n";
      lineStart = text.size();
      text += std::string(lead.size(), ' ');
    }
    text += word;
  }
  text += "\n";
  for (const OptionSpec& option : options) {
    if (option.onItsOwn) {
      text += otherLead + " ";
      text += option.letter != '\0' ? "-" + std::string(1, option.letter) + " | " : "";
      text += LongForm(option) + "\n";
    }
  }
  return text;
}

std::string OptionList(std::span<const OptionSpec> options) {
  std::string text;
  for (const OptionSpec& option : options) {
    // "  -h, --help" is 12 characters and gets 5 blanks to reach column 17; up to 15 characters
    // fit, which keeps at least two blanks before the help.
    std::string label = "  ";
    label += option.letter != '\0' ? "-" + std::string(1, option.letter) + ", " : "";
    label += LongForm(option);
    label += option.value.empty() ? "" : " " + std::string(option.value);
    // A label too long for the help column has the help start on the next line.
    label += label.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - label.size(), ' ')
                                             : "\n" + std::string(kHelpColumn, ' ');
    text += label;
    std::string_view help = option.help;
    // Each line break in the help is followed by the column's indent, so continuation lines align;
    // what remains after the last break, or a help text without one, is added below the loop.
    for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;
         help.remove_prefix(end + 1)) {
      text += std::string(help.substr(0, end)) + "\n" + std::string(kHelpColumn, ' ');
    }
    text += std::string(help) + "\n";
  }
  return text;
}

}  // namespace zvsetbmp

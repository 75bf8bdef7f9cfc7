/*
 * Turns one batch line into a ShellCommand through a fixed chain of passes: control bytes are
 * dropped, percent signs expanded, redirections cut away, and only then is the command word picked
 * out and classified. Because expansion comes first, a variable's value can supply the command
 * word, a redirection or a pipe. The shell state is only read here; SET, PATH and drive changes
 * are handed back as commands, so the caller has to apply them before it reads the next line, or
 * later lookups use a stale drive or PATH.
 */
#include "zvsetbmp/commandline/dosboxshell.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/dos/dosname.h"
#include "platform/dos/dospath.h"

namespace zvsetbmp {

namespace {

using Kind = ShellCommand::Kind;

// The shell's own commands: a program of the same name is never run.
constexpr std::array<std::string_view, 34> kInternalCommands = {
    "ATTRIB",   "CALL", "CD",    "CHDIR", "CHOICE", "CLS",  "COPY", "DATE", "DEL",
    "DELETE",   "DIR",  "ECHO",  "ERASE", "EXIT",   "GOTO", "HELP", "IF",   "LH",
    "LOADHIGH", "MD",   "MKDIR", "PATH",  "PAUSE",  "RD",   "REM",  "REN",  "RENAME",
    "RMDIR",    "SET",  "SHIFT", "SUBST", "TIME",   "TYPE", "VER"};

// The cast matters: std::isspace is undefined for negative values, which bytes above 127 are where
// char is signed.
bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

std::string_view Trimmed(std::string_view text) {
  text = TrimmedLeft(text);
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsInternal(std::string_view word) {
  const auto upper = platform::AsciiUpper(word);
  return std::find(kInternalCommands.begin(), kInternalCommands.end(), upper) !=
         kInternalCommands.end();
}

// The line as the batch file reads it: bytes below 32 other than tab, ESC
// and backspace dropped.
std::string Filtered(std::string_view line) {
  std::string kept;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, bytes from 128 up are kept; as signed chars they would be negative and
    // be dropped with the control bytes.
    if (byte > 31 || c == '\t' || c == 0x1b || c == 8) {
      kept += c;
    }
  }
  return kept;
}

// "%%" a percent sign; %0 to %9 the batch file's arguments (it has none);
// %NAME% the variable's value; a "%" without a closing one is dropped.
std::string Expanded(std::string_view kept, const ShellState& state) {
  std::string out;
  for (std::size_t i = 0; i < kept.size();) {
    if (kept[i] != '%') {
      out += kept[i++];
      continue;
    }
    // From here on the "%" is consumed, so when none of the branches below applies it vanishes and
    // the rest is copied as plain text: "100% X" becomes "100 X".
    ++i;
    if (i < kept.size() && kept[i] == '%') {
      out += '%';
      ++i;
    } else if (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') {
      // Only the one digit is skipped: "%1x" leaves "x".
      ++i;
    } else if (const auto close = kept.find('%', i); close != std::string::npos) {
      // For "%path%;C:\", i is 1 and close is 5, so the name is "PATH"; with the starting
      // environment the result is "Z:\;C:\". An unknown name adds nothing. The value goes straight
      // to the output, so percent signs in it are not expanded again.
      const auto name = platform::AsciiUpper(kept.substr(i, close - i));
      const auto found = state.environment.find(name);
      if (found != state.environment.end()) {
        out += found->second;
      }
      i = close + 1;
    }
  }
  return out;
}

// The line without its redirections (">FILE", ">>FILE", "<FILE"), cut at a
// pipe; quoted parts are left alone.
std::string WithoutRedirections(std::string_view line) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    // Inside quotes everything is copied, ">" and "|" included; a quote that is never closed
    // protects the rest of the line. The quotes themselves stay in the output, since ProgramWords
    // needs them later.
    if (quoted && c != '"') {
      out += c;
      ++i;
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '|') {
      break;
    } else if (c == '>' || c == '<') {
      // The conditional covers the whole sum, so the step is 2 for ">>" and 1 for a single ">" or
      // "<".
      i += c == '>' && i + 1 < line.size() && line[i + 1] == '>' ? 2 : 1;
      while (i < line.size() && line[i] == ' ') {
        ++i;
      }
      // The file name ends at a space, "<" or "|", which are left for the outer loop to handle. A
      // further ">" does not end it, so ">a>b" is dropped as one piece.
      while (i < line.size() && line[i] != ' ' && line[i] != '<' && line[i] != '|') {
        ++i;
      }
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// The one name that text names in Z:'s root ("\MOUNT", "MOUNT", ".\MOUNT"),
// upper case; nothing when it names a directory's entry or nothing.
std::optional<std::string> NameInRoot(std::string_view text) {
  if (text.size() >= platform::LongestDosPath(platform::DosEmulator::kDosbox074) - 1) {
    return std::nullopt;
  }
  // "." components are left out, so ".\MOUNT" still counts as a single name, while "BIN\MOUNT" has
  // two and is refused below.
  std::vector<std::string_view> names;
  for (const auto component : platform::ParseDosPath(text).components) {
    if (component != ".") {
      names.push_back(component);
    }
  }
  if (names.size() != 1 || names.front() == "..") {
    return std::nullopt;
  }
  return platform::AsciiUpper(names.front());
}

// Which of Z:'s programs command finds, if it is MOUNT or IMGMOUNT: a name
// without an extension is looked for as .COM too.
std::optional<Kind> ZProgram(std::string_view command, const ShellState& state) {
  // An empty optional compares unequal to every name, so a path outside the root falls through to
  // nullopt without a test of its own.
  const auto program = [](std::string_view inRoot) -> std::optional<Kind> {
    const auto name = NameInRoot(inRoot);
    if (name == "MOUNT" || name == "MOUNT.COM") {
      return Kind::kMount;
    }
    if (name == "IMGMOUNT" || name == "IMGMOUNT.COM") {
      return Kind::kImageMount;
    }
    return std::nullopt;
  };
  const auto path = platform::ParseDosPath(command);
  // An explicit drive settles the matter: "Z:\MOUNT" is looked up in the root, "C:\MOUNT" finds
  // nothing, and in neither case is PATH consulted.
  if (path.drive) {
    return path.drive == 'Z' ? program(platform::AfterDrive(command)) : std::nullopt;
  }
  if (state.currentDrive == 'Z') {
    if (const auto found = program(command)) {
      return found;
    }
  }
  const auto variable = state.environment.find("PATH");
  if (variable == state.environment.end()) {
    return std::nullopt;
  }
  std::string_view entries = variable->second;
  while (!entries.empty()) {
    // Without a further ";" find gives npos, and the minimum turns that into the rest of the text.
    // For "C:\DOS;Z:\", end is 6 and 7 characters go; then end is 3, and the second minimum keeps
    // the removal at 3 instead of 4, past the end.
    const auto end = std::min(entries.find(';'), entries.size());
    const auto entry = entries.substr(0, end);
    entries.remove_prefix(std::min(end + 1, entries.size()));
    const auto directory = platform::ParseDosPath(entry);
    // An entry without a drive letter belongs to the current drive, so "\" in PATH means Z:'s root
    // only while Z: is current.
    const char drive = directory.drive.value_or(state.currentDrive);
    if (entry.empty() || drive != 'Z') {
      continue;
    }
    // Both "Z:" and "Z:\" become "\MOUNT" for the command MOUNT; "Z:\BIN" becomes "\BIN\MOUNT",
    // which NameInRoot refuses.
    std::string whole(platform::AfterDrive(entry));
    if (!whole.ends_with('\\')) {
      whole += '\\';
    }
    whole += command;
    if (const auto found = program(whole)) {
      return found;
    }
  }
  return std::nullopt;
}

// Only EXIT, PATH and SET have an effect that matters here; the other internal commands come back
// as kNothing. rest starts right at the character that ended the name, so "PATH=Z:\" arrives with
// its "=" still in front.
ShellCommand Internal(std::string_view name, std::string_view rest) {
  ShellCommand command;
  const auto upper = platform::AsciiUpper(name);
  if (upper == "EXIT") {
    command.kind = Kind::kExit;
  } else if (upper == "PATH" || upper == "SET") {
    rest = Trimmed(rest);
    if (upper == "PATH") {
      // "PATH=Z:\", "PATH Z:\" and "PATH = Z:\" all give the same value. A bare PATH sets nothing
      // and must stay kNothing, because a kSet with an empty value would remove the variable.
      while (!rest.empty() && (rest.front() == '=' || rest.front() == ' ')) {
        rest.remove_prefix(1);
      }
      if (rest.empty()) {
        return command;
      }
      command.kind = Kind::kSet;
      command.name = "PATH";
      command.value = std::string(rest);
    } else if (const auto equals = rest.find('='); equals != std::string_view::npos) {
      // The first "=" splits, so "SET A=B=C" gives A the value "B=C". Blanks next to the "=" stay
      // part of the name or the value. SET without "=" leaves the command at kNothing.
      command.kind = Kind::kSet;
      command.name = platform::AsciiUpper(rest.substr(0, equals));
      command.value = std::string(rest.substr(equals + 1));
    }
  }
  return command;
}

}  // namespace

std::vector<std::string> ProgramWords(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool inQuote = false;
  for (const char c : tail) {
    if (inQuote) {
      if (c == '"') {
        // The closing quote ends the word at once, without waiting for a blank: "A B"C gives the
        // words A B and C, and an empty pair of quotes gives an empty word.
        inQuote = false;
        words.push_back(std::move(word));
        word.clear();
      } else {
        word += c;
      }
    } else if (inWord) {
      if (c == ' ') {
        inWord = false;
        words.push_back(std::move(word));
        word.clear();
      } else {
        word += c;
      }
    } else if (c == '"') {
      inQuote = true;
    } else if (c != ' ') {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank behind it, and an unclosed quote runs to the end of the tail; both
  // are still pending here.
  if (inWord || inQuote) {
    words.push_back(std::move(word));
  }
  return words;
}

ShellCommand ReadShellLine(std::string_view rawLine, const ShellState& state) {
  const std::string kept = Filtered(rawLine);
  // Labels are recognised before expansion, so a colon that comes out of a variable does not make
  // one. The empty test also guards front().
  if (kept.empty() || kept.front() == ':') {
    return {};
  }
  std::string expanded = Expanded(kept, state);
  if (!expanded.empty() && expanded.front() == '@') {
    expanded.front() = ' ';
  }
  // Trimmed a second time below, since cutting a redirection can leave blanks behind, as in "MOUNT
  // C /g >NUL". line owns the characters that text, word and rest point into.
  const std::string line = WithoutRedirections(Trimmed(expanded));
  const std::string_view text = Trimmed(line);

  // The command word; at a dot or a backslash the word so far may already
  // be one of the shell's own ("CD\GAMES", "ECHO.").
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == ' ' || c == '/' || c == '\t' || c == '=') {
      break;
    }
    // In "Z:\MOUNT.COM" neither "Z:" nor "Z:\MOUNT" is internal, so the scan goes on and the whole
    // path becomes the word.
    if ((c == '.' || c == '\\') && IsInternal(text.substr(0, end))) {
      return Internal(text.substr(0, end), text.substr(end));
    }
  }
  const auto word = text.substr(0, end);
  const auto rest = text.substr(end);
  if (word.empty()) {
    return {};
  }
  if (IsInternal(word)) {
    return Internal(word, rest);
  }
  const bool driveChange = std::isalpha(static_cast<unsigned char>(word[0])) != 0 &&
                           (word.substr(1) == ":" || word.substr(1) == ":\\");
  if (driveChange) {
    ShellCommand command;
    command.kind = Kind::kChangeDrive;
    command.drive = platform::AsciiUpper(word[0]);
    return command;
  }
  const auto program = ZProgram(word, state);
  // A MOUNT or IMGMOUNT that the lookup missed, such as "C:\MOUNT", is told apart from commands of
  // no interest, so that the caller can tell a mount that does not happen from a line it may
  // ignore.
  if (!program) {
    const auto path = platform::ParseDosPath(word);
    const auto name =
        path.components.empty() ? std::string() : platform::AsciiUpper(path.components.back());
    const bool named =
        name == "MOUNT" || name == "MOUNT.COM" || name == "IMGMOUNT" || name == "IMGMOUNT.COM";
    ShellCommand command;
    command.kind = named ? Kind::kNotFound : Kind::kNothing;
    return command;
  }
  ShellCommand command;
  command.kind = *program;
  command.words = ProgramWords(rest);
  return command;
}

}  // namespace zvsetbmp

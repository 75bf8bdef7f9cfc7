#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zvsetbmp {

// What DOSBox's shell does with one line of its [autoexec] section, as far
// as the drives and the PATH are concerned.
struct ShellCommand {
  enum class Kind {
    kNothing,      // an empty line, a label, another command
    kExit,         // EXIT: DOSBox ends, nothing after it runs
    kSet,          // SET NAME=VALUE, PATH VALUE
    kChangeDrive,  // "C:" or "C:\"
    kMount,        // Z:\MOUNT.COM
    kImageMount,   // Z:\IMGMOUNT.COM
    kNotFound,     // MOUNT or IMGMOUNT named where the shell does not find it
  };
  Kind kind = Kind::kNothing;
  std::string name;                // kSet: the variable, upper case
  std::string value;               // kSet: its value, empty to remove it
  char drive = 0;                  // kChangeDrive: the letter, upper case
  std::vector<std::string> words;  // kMount, kImageMount: the program's words
};

// The shell's state that decides where a command is found and what %NAME%
// stands for.
struct ShellState {
  char currentDrive = 'Z';                                           // DOSBox starts on Z:
  std::map<std::string, std::string> environment{{"PATH", "Z:\\"}};  // names upper case
};

// Reads line as DOSBox 0.74-3's shell runs a line of AUTOEXEC.BAT: %% and
// %NAME% taken in, a leading "@" dropped, redirections taken out and a pipe
// ending the command, the command word up to a blank, a tab, "/" or "=".
// MOUNT and IMGMOUNT are found as programs of Z: (with a drive, a path or
// .COM, in the current directory while Z: is current, else through PATH);
// their words are split at blanks only, a double-quoted word kept whole.
ShellCommand ReadShellLine(std::string_view line, const ShellState& state);

// The words of a program's command tail as DOSBox splits them: at blanks
// (not tabs); a word that begins with a double quote runs to the next one,
// without the quotes; a quote inside a word is part of it.
std::vector<std::string> ProgramWords(std::string_view tail);

}  // namespace zvsetbmp

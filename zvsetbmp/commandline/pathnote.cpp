/*
 * Works out whether the PATH that DOSBox ends up with reaches the written batch file and Windows,
 * and words a note if it does not. The batch file's directory is cut from its full name, OnPath
 * looks up both directories, and the two results choose the sentences. The PATH line at the end
 * appends only what is lacking.
 */
#include "zvsetbmp/commandline/pathnote.h"

#include <string_view>
#include <utility>

#include "platform/dos/dosname.h"

namespace zvsetbmp {

namespace {

// A directory as PATH entries are compared: upper case, no backslash at the
// end ("C:\" and "C:" alike).
std::string Compared(std::string_view directory) {
  while (!directory.empty() && (directory.back() == '\\' || directory.back() == ' ')) {
    directory.remove_suffix(1);
  }
  while (!directory.empty() && directory.front() == ' ') {
    directory.remove_prefix(1);
  }
  return platform::DosUpper(directory);
}

bool OnPath(std::string_view path, const std::string& directory) {
  const auto wanted = Compared(directory);
  while (true) {
    // On the last entry end is npos and substr takes all that is left, so that entry is still
    // compared before the search gives up.
    const auto end = path.find(';');
    if (Compared(path.substr(0, end)) == wanted) {
      return true;
    }
    if (end == std::string_view::npos) {
      return false;
    }
    path.remove_prefix(end + 1);
  }
}

}  // namespace

std::optional<std::string> PathNote(const std::string& configurationFile,
                                    const std::string& dosPath, const std::string& batchFile,
                                    const std::string& windowsDir) {
  const auto slash = batchFile.rfind('\\');
  // A root keeps its backslash: C:\ZV.BAT has it at 2 and gives C:\, while C:\ZV\ZV.BAT has its
  // last at 5 and gives C:\ZV.
  const std::string batchDir = batchFile.substr(0, slash == 2 ? 3 : slash);
  std::string command = batchFile;
  if (platform::DosUpper(command).ends_with(".BAT")) {
    command.resize(command.size() - 4);
  }
  const bool batchMissing = !OnPath(dosPath, batchDir);
  const bool windowsMissing = !OnPath(dosPath, windowsDir);
  if (!batchMissing && !windowsMissing) {
    return std::nullopt;
  }
  std::string missing;
  std::string added;
  for (const auto& [lacking, directory] :
       {std::pair{batchMissing, batchDir}, std::pair{windowsMissing, windowsDir}}) {
    // added is itself in the form of a PATH, so when both directories are the same one, the second
    // is found there and named only once.
    if (lacking && !OnPath(added, directory)) {
      missing += (missing.empty() ? "" : " and ") + directory;
      added += ";" + directory;
    }
  }
  std::string note = "the PATH that " + configurationFile + " leaves DOSBox with (" +
                     (dosPath.empty() ? std::string("none") : dosPath) + ") lacks " + missing + ":";
  if (batchMissing) {
    note += " in DOSBox, ZV typed elsewhere is an \"Illegal command\"; run the batch file as " +
            command + ".";
  }
  // "Its" leans on the batch file named in the sentence before, so it is used only when that
  // sentence was written.
  if (windowsMissing) {
    note += std::string(batchMissing ? " Its" : " In DOSBox, the batch file's") +
            " WIN line does not start Windows.";
  }
  return note + " To have both, add this line to the end of its [autoexec] section: PATH %PATH%" +
         added;
}

}  // namespace zvsetbmp

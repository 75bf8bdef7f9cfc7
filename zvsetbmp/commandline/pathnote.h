#pragma once

#include <optional>
#include <string>

namespace zvsetbmp {

// The note for the end of a run on a DOSBox configuration's drives, when
// the PATH its [autoexec] leaves DOS with (dosPath) lacks the written batch
// file's directory or the Windows directory its WIN line needs (whole DOS
// names): how to run the batch file, and the PATH line to add to the
// configuration file. Nothing when both are on the PATH.
std::optional<std::string> PathNote(const std::string& configurationFile,
                                    const std::string& dosPath, const std::string& batchFile,
                                    const std::string& windowsDir);

}  // namespace zvsetbmp

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zvsetbmp {

// What DOSBox 0.74-3's MOUNT does with its words.
struct MountOutcome {
  enum class Kind {
    kNothing,    // it lists what is mounted, or shows its usage without a word to go on
    kMounted,    // drive is the host directory
    kUnmounted,  // "-u L": drive is taken back
    kRefused,    // it mounts nothing, for reason
  };
  Kind kind = Kind::kNothing;
  char drive = 0;         // upper case
  std::string directory;  // kMounted: as given, "~" and "~user" resolved
  std::string reason;     // kRefused: what DOSBox says, in our words
};

// Runs MOUNT's reading of words: "-u L" takes a drive back; "-t TYPE" (dir,
// floppy or cdrom, in lower case), "-size" and "-freesize" with their values
// are taken out; the first word left is the drive ("C" or "C:"), the second
// the directory, which must exist as one on the host (tried as it stands,
// then with "~" or "~user" resolved); a drive already mounted, Z: among
// them, is refused. mounted tells whether a drive is; home stands for "~".
MountOutcome RunMount(std::vector<std::string> words, const std::function<bool(char)>& mounted,
                      std::string_view home);

}  // namespace zvsetbmp

/*
 * Reads a text file of paths and works out which entries of a list those paths tick. The text from
 * ReadDosFile suits PickFilePaths, whose result is what TicksOf matches against the list.
 */
#include "zvsetbmp/program/tickfile.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <unordered_set>

#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"

namespace zvsetbmp {

std::vector<std::string> PickFilePaths(std::string_view text) {
  std::vector<std::string> paths;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // On a last line without LF, end is npos: line already holds the whole rest, and the empty
    // view ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The CR of a CR LF goes with the trailing blanks: "A.BMP \r" gives "A.BMP". Leading blanks
    // stay.
    const auto last = line.find_last_not_of(" \t\r");
    if (last != std::string_view::npos) {
      paths.emplace_back(line.substr(0, last + 1));
    }
  }
  return paths;
}

std::vector<Truth> TicksOf(const StringList& list, const std::vector<std::string>& paths) {
  std::unordered_set<std::string> wanted;
  wanted.reserve(paths.size());
  for (const std::string& path : paths) {
    wanted.insert(platform::DosUpper(path));
  }
  // Counts from index 0, so list must have lower bound 0; an upper bound of 4 gives five ticks.
  std::vector<Truth> ticks(static_cast<std::size_t>(list.Upper()) + 1, kFalse);
  for (std::int32_t i = 0; i <= list.Upper(); ++i) {
    if (wanted.contains(platform::DosUpper(list[i]))) {
      ticks[static_cast<std::size_t>(i)] = kTrue;
    }
  }
  return ticks;
}

std::string ReadDosFile(platform::DosFiles& dos, std::string_view name) {
  const platform::UniqueFd fd = dos.OpenToRead(name);
  std::string content;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t n = read(fd.Get(), buffer.data(), buffer.size());
    if (n > 0) {
      content.append(buffer.data(), static_cast<std::size_t>(n));
    } else if (n == 0) {
      return content;
    } else if (errno != EINTR) {
      // EINTR does not get here: the loop simply reads again. Any other error drops what was read
      // so far.
      platform::RaiseDosError(platform::DosErrorCode::kDeviceIoError, std::string(name));
    }
  }
}

}  // namespace zvsetbmp

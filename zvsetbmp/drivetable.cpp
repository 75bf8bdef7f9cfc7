/*
 * Turns the --drive arguments into the table of DOS drives and their host directories.
 * ParseDriveArgument checks one argument and resolves its directory; BuildDriveTable gathers the
 * results in the order given and then checks the table as a whole. The first problem ends the work
 * with a DriveTableError.
 */
#include "zvsetbmp/drivetable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace zvsetbmp {

using platform::DriveMapping;

namespace {

DriveMapping ParseDriveArgument(const std::string& argument) {
  // The size is tested first, so that both indexes exist; "D=" is too short and is refused. The
  // test below 128 keeps out letters that a locale adds beyond ASCII.
  const bool wellFormed = argument.size() >= 3 && argument[1] == '=' &&
                          std::isalpha(static_cast<unsigned char>(argument[0])) &&
                          static_cast<unsigned char>(argument[0]) < 128;
  if (!wellFormed) {
    throw DriveTableError("--drive " + argument + ": expected a drive letter, '=' and a directory");
  }
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(argument[0])));
  const std::filesystem::path directory = argument.substr(2);
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    const bool exists = std::filesystem::exists(directory, error);
    throw DriveTableError("--drive " + argument + ": " + directory.string() +
                          (exists ? " is not a directory" : " does not exist"));
  }
  // The canonical path is absolute and free of symbolic links, so the mapping no longer depends on
  // the working directory.
  const std::filesystem::path canonical = std::filesystem::canonical(directory, error);
  if (error) {
    throw DriveTableError("--drive " + argument + ": " + error.message());
  }
  return DriveMapping{letter, canonical};
}

}  // namespace

std::vector<DriveMapping> BuildDriveTable(const std::vector<std::string>& driveArguments) {
  if (driveArguments.empty()) {
    return {DriveMapping{'C', "/"}};
  }
  std::vector<DriveMapping> table;
  for (const std::string& argument : driveArguments) {
    DriveMapping mapping = ParseDriveArgument(argument);
    // Letters are already in upper case here, so d=/a and D=/b count as the same drive.
    const bool duplicate = std::any_of(table.begin(), table.end(), [&](const DriveMapping& m) {
      return m.letter == mapping.letter;
    });
    if (duplicate) {
      throw DriveTableError(std::string("drive ") + mapping.letter + ": is given more than once");
    }
    table.push_back(std::move(mapping));
  }
  // A: and B: may stand in the table, but not alone.
  const bool usable = std::any_of(table.begin(), table.end(), [](const DriveMapping& m) {
    return m.letter >= 'C' && m.letter <= 'Z';
  });
  if (!usable) {
    throw DriveTableError("no drive from C: to Z: in the drive table (A: and B: are not scanned)");
  }
  return table;
}

}  // namespace zvsetbmp

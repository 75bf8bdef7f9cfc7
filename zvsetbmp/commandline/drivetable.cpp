/*
 * Builds the drive table in stages: arguments are parsed into requests and checked for repeated
 * letters, then merged by letter with the mounted drives, and only the requests that survive the
 * merge are checked against the host's file system. The first problem throws a DriveTableError
 * that starts with the request's origin where there is one, so no partial table is returned.
 */
#include "zvsetbmp/commandline/drivetable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dos/dosname.h"

namespace zvsetbmp {

using platform::DriveMapping;

namespace {

DriveRequest ParseDriveArgument(const std::string& argument) {
  // The length is tested first so that both indexed characters exist; it also refuses "C=" with no
  // directory. Only the second character has to be "=", so "D=a=b" names the directory "a=b".
  const bool wellFormed = argument.size() >= 3 && argument[1] == '=' && IsDriveLetter(argument[0]);
  if (!wellFormed) {
    throw DriveTableError("--drive " + argument + ": expected a drive letter, '=' and a directory");
  }
  return DriveRequest{argument[0], argument.substr(2), "--drive " + argument};
}

DriveMapping CheckedMapping(const DriveRequest& request) {
  const std::filesystem::path directory = request.directory;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(directory, error);
  // Tested before error, because a missing path may set the error code as well and would then get
  // the less specific message.
  if (status.type() == std::filesystem::file_type::not_found) {
    throw DriveTableError(request.origin + ": " + directory.string() + " does not exist");
  }
  if (error) {
    throw DriveTableError(request.origin + ": " + directory.string() + ": " + error.message());
  }
  if (!std::filesystem::is_directory(status)) {
    throw DriveTableError(request.origin + ": " + directory.string() + " is not a directory");
  }
  const std::filesystem::path canonical = std::filesystem::canonical(directory, error);
  if (error) {
    throw DriveTableError(request.origin + ": " + error.message());
  }
  return DriveMapping{platform::AsciiUpper(request.letter), canonical};
}

}  // namespace

std::vector<DriveMapping> BuildDriveTable(const std::vector<std::string>& driveArguments) {
  return BuildDriveTable({}, driveArguments);
}

std::vector<DriveMapping> BuildDriveTable(const std::vector<DriveRequest>& mounted,
                                          const std::vector<std::string>& driveArguments) {
  // Only this case skips the checks below.
  if (mounted.empty() && driveArguments.empty()) {
    return {DriveMapping{'C', "/"}};
  }
  const auto sameLetter = [](char letter) {
    return [letter](const DriveRequest& r) {
      return platform::AsciiUpper(r.letter) == platform::AsciiUpper(letter);
    };
  };
  // This catches repeats among the arguments only; mounted is expected to bring each letter once.
  std::vector<DriveRequest> given;
  for (const std::string& argument : driveArguments) {
    DriveRequest request = ParseDriveArgument(argument);
    if (std::any_of(given.begin(), given.end(), sameLetter(request.letter))) {
      throw DriveTableError(std::string("drive ") + platform::AsciiUpper(request.letter) +
                            ": is given more than once");
    }
    given.push_back(std::move(request));
  }
  std::vector<DriveMapping> table;
  for (const DriveRequest& request : mounted) {
    // A replacement takes the mounted drive's position, and the directory it replaces is never
    // checked. With C and D mounted, "D=/x" and "E=/y" give C, D over /x, then E.
    const auto replacement = std::find_if(given.begin(), given.end(), sameLetter(request.letter));
    table.push_back(CheckedMapping(replacement != given.end() ? *replacement : request));
  }
  for (const DriveRequest& request : given) {
    if (std::none_of(mounted.begin(), mounted.end(), sameLetter(request.letter))) {
      table.push_back(CheckedMapping(request));
    }
  }
  // CheckedMapping has already made the letters upper case, so the plain range test is enough.
  const bool usable = std::any_of(table.begin(), table.end(), [](const DriveMapping& m) {
    return m.letter >= 'C' && m.letter <= 'Z';
  });
  if (!usable) {
    throw DriveTableError("no drive from C: to Z: in the drive table (A: and B: are not scanned)");
  }
  return table;
}

}  // namespace zvsetbmp

/*
 * Finds which of a fixed list of DOSBox configuration files exist. UserConfigurations builds the
 * candidates in order of preference from the places it is given, leaves empty those whose place is
 * unknown, and keeps each regular file once. For DOSBox-X's versioned files, NewestVersioned first
 * picks one by reading the directory.
 */
#include "zvsetbmp/commandline/userconf.h"

#include <algorithm>
#include <system_error>

namespace zvsetbmp {

namespace {

constexpr std::string_view kDosbox = "DOSBox";
constexpr std::string_view kDosbox074 = "DOSBox 0.74-3";
constexpr std::string_view kStaging = "DOSBox Staging";
constexpr std::string_view kDosboxX = "DOSBox-X";

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// DOSBox-X's own file of the newest version in directory: the names compare
// as their dates do ("dosbox-x-2026.08.02.conf").
std::filesystem::path NewestVersioned(const std::filesystem::path& directory) {
  constexpr std::string_view kPrefix = "dosbox-x-";
  constexpr std::string_view kSuffix = ".conf";
  std::filesystem::path newest;
  std::error_code error;
  // A directory that is missing or cannot be read sets error and ends the loop without an
  // exception; the result is then empty, or the newest found so far.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The size test asks for something between prefix and suffix: "dosbox-x-.conf" has exactly 9 +
    // 5 characters and is passed over.
    if (name.starts_with(kPrefix) && name.ends_with(kSuffix) &&
        name.size() > kPrefix.size() + kSuffix.size() && IsFile(it->path()) &&
        (newest.empty() || name > newest.filename().string())) {
      newest = it->path();
    }
  }
  return newest;
}

}  // namespace

std::vector<UserConfiguration> UserConfigurations(const ConfigurationPlaces& places) {
  // Nothing under a place that is not known.
  const auto under = [](const std::filesystem::path& place, const std::filesystem::path& file) {
    // An empty place joined with a file would give a relative path, which would be looked for in
    // the working directory.
    return place.empty() ? std::filesystem::path() : place / file;
  };
  const auto xDirectory = under(places.configHome, "dosbox-x");
  const std::vector<UserConfiguration> candidates = {
      {under(places.workingDirectory, "dosbox.conf"), kDosbox},
      {under(places.home, ".dosbox/dosbox-0.74-3.conf"), kDosbox074},
      {under(places.configHome, "dosbox/dosbox-staging.conf"), kStaging},
      {under(places.workingDirectory, "dosbox-x.conf"), kDosboxX},
      {under(xDirectory, "dosbox-x.conf"), kDosboxX},
      {under(xDirectory, "dosbox.conf"), kDosboxX},
      {xDirectory.empty() ? xDirectory : NewestVersioned(xDirectory), kDosboxX},
  };
  std::vector<UserConfiguration> found;
  for (const auto& candidate : candidates) {
    // The same path comes twice when, say, the program is started in configHome's dosbox-x; the
    // earlier candidate stays, with its own label.
    if (!candidate.path.empty() && IsFile(candidate.path) &&
        std::none_of(found.begin(), found.end(),
                     [&](const UserConfiguration& f) { return f.path == candidate.path; })) {
      found.push_back(candidate);
    }
  }
  return found;
}

}  // namespace zvsetbmp

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zvsetbmp {

// Where the user's own DOSBox configurations are looked for.
struct ConfigurationPlaces {
  std::filesystem::path home;              // $HOME
  std::filesystem::path configHome;        // $XDG_CONFIG_HOME, else $HOME/.config
  std::filesystem::path workingDirectory;  // where the program was started
};

// A configuration file that exists, and whose it is.
struct UserConfiguration {
  std::filesystem::path path;
  std::string_view whose;  // "DOSBox 0.74-3", "DOSBox Staging", "DOSBox-X", "DOSBox"
};

// The DOSBox configurations that exist, in the order they are taken:
// dosbox.conf in the working directory (DOSBox 0.74-3 and its forks read it
// there), DOSBox 0.74-3's ~/.dosbox/dosbox-0.74-3.conf, DOSBox Staging's
// dosbox/dosbox-staging.conf in configHome, then DOSBox-X's dosbox-x.conf in
// the working directory and dosbox-x.conf, dosbox.conf and the newest
// dosbox-x-VERSION.conf in configHome's dosbox-x.
std::vector<UserConfiguration> UserConfigurations(const ConfigurationPlaces& places);

}  // namespace zvsetbmp

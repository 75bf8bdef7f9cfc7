#include "zvsetbmp/commandline/drivesetup.h"

#include "zvsetbmp/commandline/conffile.h"
#include "zvsetbmp/commandline/dosboxconf.h"

namespace zvsetbmp {

namespace {

constexpr std::string_view kDosboxConfOption = "--dosbox-conf";

// The mounts of the configuration file at path; its notes go to setup.
DosboxMounts MountsOf(const std::string& path, const ConfigurationPlaces& places,
                      DriveSetup& setup) {
  auto mounts = ReadDosboxMounts(ReadConfigurationFile(path), path, places.home.string());
  setup.notes.insert(setup.notes.end(), mounts.notes.begin(), mounts.notes.end());
  return mounts;
}

// The note that names the user's configuration taken, and why, when there
// were several.
std::string TakenNote(const std::vector<UserConfiguration>& found) {
  std::string note = "several DOSBox configurations: " + found.front().path.string() + " (" +
                     std::string(found.front().whose) + ") is taken, as the first of";
  for (const auto& other : found) {
    note += " " + other.path.string() + ",";
  }
  note.back() = ';';
  return note + " --dosbox-conf FILE takes another";
}

}  // namespace

void SetUpDrives(const CommandLine& commandLine, const ConfigurationPlaces& places,
                 DriveSetup& setup) {
  if (commandLine.dosboxConf) {
    const auto& path = *commandLine.dosboxConf;
    DosboxMounts mounts;
    try {
      mounts = MountsOf(path, places, setup);
    } catch (const DriveTableError& error) {
      throw DriveTableError(std::string(kDosboxConfOption) + " " + error.what());
    }
    if (mounts.drives.empty()) {
      throw DriveTableError(std::string(kDosboxConfOption) + " " + path +
                            ": no mount line of its [autoexec] section mounts a directory");
    }
    setup.table = BuildDriveTable(mounts.drives, commandLine.driveArguments);
    setup.dosbox = DriveSetup::Dosbox{path, mounts.path};
    return;
  }
  if (!commandLine.driveArguments.empty()) {
    setup.table = BuildDriveTable(commandLine.driveArguments);
    return;
  }
  const auto found = UserConfigurations(places);
  if (!found.empty()) {
    const auto path = found.front().path.string();
    if (found.size() > 1) {
      setup.notes.push_back(TakenNote(found));
    }
    const auto mounts = MountsOf(path, places, setup);
    if (!mounts.drives.empty()) {
      setup.table = BuildDriveTable(mounts.drives, {});
      setup.dosbox = DriveSetup::Dosbox{path, mounts.path};
      return;
    }
    setup.notes.push_back(path +
                          ": its [autoexec] section mounts no directory, so C: is the "
                          "host's root, /");
  }
  setup.table = BuildDriveTable({});
}

}  // namespace zvsetbmp

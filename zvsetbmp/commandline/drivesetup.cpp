/*
 * Settles where a run's drives come from and which emulator's rules they follow. SetUpDrivesOnly
 * tries the sources in order and stops at the first that applies; SetUpDrives then lets the
 * command line override the emulator and puts the note about it in front. Everything is written
 * into the caller's setup as it is found, so notes collected before an exception are still there
 * when it is caught.
 */
#include "zvsetbmp/commandline/drivesetup.h"

#include "zvsetbmp/commandline/confemulator.h"
#include "zvsetbmp/commandline/conffile.h"
#include "zvsetbmp/commandline/dosboxconf.h"

namespace zvsetbmp {

namespace {

constexpr std::string_view kDosboxConfOption = "--dosbox-conf";

// A configuration file: its mounts, and the emulator that reads it.
struct Configuration {
  DosboxMounts mounts;
  platform::DosEmulator emulator = platform::DosEmulator::kDosbox074;
};

// The configuration file at path, read as the emulator the command line
// names, else the one it is written for, reads it; its notes go to setup.
Configuration ConfigurationOf(const std::string& path, const CommandLine& commandLine,
                              const ConfigurationPlaces& places, DriveSetup& setup) {
  const auto text = ReadConfigurationFile(path);
  // The emulator has to be known before the mounts are read, because its rules govern how the
  // [autoexec] lines are understood.
  const auto emulator = commandLine.dosbox.value_or(EmulatorOfConfiguration(text));
  Configuration configuration{ReadDosboxMounts(text, path, places.home.string(), RulesOf(emulator)),
                              emulator};
  const auto& notes = configuration.mounts.notes;
  // Passed on here, before the callers look at the drives, so a file that mounts nothing still
  // leaves its notes.
  setup.notes.insert(setup.notes.end(), notes.begin(), notes.end());
  return configuration;
}

// The drives come from the configuration file at path.
void TakeDrivesOf(const std::string& path, const Configuration& configuration,
                  const std::vector<std::string>& driveArguments, DriveSetup& setup) {
  // Built first: if it throws, setup's dosbox and emulator are unchanged.
  setup.table = BuildDriveTable(configuration.mounts.drives, driveArguments);
  setup.dosbox = DriveSetup::Dosbox{path, configuration.mounts.path};
  setup.emulator = configuration.emulator;
}

// The note that names the user's configuration taken, and why, when there
// were several.
std::string TakenNote(const std::vector<UserConfiguration>& found) {
  // found must not be empty. Each path is followed by a comma and the last comma becomes the
  // semicolon: "the first of a.conf, b.conf; --dosbox-conf FILE takes another".
  std::string note = "several DOSBox configurations: " + found.front().path.string() + " (" +
                     std::string(found.front().whose) + ") is taken, as the first of";
  for (const auto& other : found) {
    note += " " + other.path.string() + ",";
  }
  note.back() = ';';
  return note + " --dosbox-conf FILE takes another";
}

// The drives and the emulator of the configuration they come from.
void SetUpDrivesOnly(const CommandLine& commandLine, const ConfigurationPlaces& places,
                     DriveSetup& setup) {
  if (commandLine.dosboxConf) {
    const auto& path = *commandLine.dosboxConf;
    Configuration configuration;
    try {
      configuration = ConfigurationOf(path, commandLine, places, setup);
    } catch (const DriveTableError& error) {
      throw DriveTableError(std::string(kDosboxConfOption) + " " + error.what());
    }
    // --drive arguments do not make up for this: a file named explicitly has to mount something
    // itself.
    if (configuration.mounts.drives.empty()) {
      throw DriveTableError(std::string(kDosboxConfOption) + " " + path +
                            ": no mount line of its [autoexec] section mounts a directory");
    }
    TakeDrivesOf(path, configuration, commandLine.driveArguments, setup);
    return;
  }
  // No configuration is read on this path, so setup.dosbox stays empty.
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
    const auto configuration = ConfigurationOf(path, commandLine, places, setup);
    if (!configuration.mounts.drives.empty()) {
      // No arguments to merge: had there been any, the branch above would have returned.
      TakeDrivesOf(path, configuration, {}, setup);
      return;
    }
    setup.notes.push_back(path +
                          ": its [autoexec] section mounts no directory, so C: is the "
                          "host's root, /");
  }
  setup.table = BuildDriveTable({});
}

}  // namespace

// Expects a setup whose emulator still has its default value, since the choice of note below
// relies on it.
void SetUpDrives(const CommandLine& commandLine, const ConfigurationPlaces& places,
                 DriveSetup& setup) {
  SetUpDrivesOnly(commandLine, places, setup);
  std::string why;
  if (commandLine.dosbox) {
    setup.emulator = *commandLine.dosbox;
    why = "--dosbox";
  } else if (setup.emulator != platform::DosEmulator::kDosbox074) {
    // Only TakeDrivesOf changes the emulator before this point, and it sets setup.dosbox too, so
    // the optional holds a value here.
    why = setup.dosbox->file + " is written for it";
  } else {
    return;
  }
  setup.notes.insert(setup.notes.begin(),
                     "names and paths as " +
                         std::string(platform::DosEmulatorName(setup.emulator)) + " gives them (" +
                         why + ")");
}

}  // namespace zvsetbmp

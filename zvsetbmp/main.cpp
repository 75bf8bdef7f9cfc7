// The program's entry: the drive table from the command line, then the run
// on the real terminal.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/doserror.h"
#include "platform/dos/dospath.h"
#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"
#include "platform/screen/wordwrap.h"
#include "platform/system/workerthreads.h"
#include "platform/terminal/terminalcells.h"
#include "platform/terminal/terminaldisplay.h"
#include "platform/terminal/terminalinput.h"
#include "zvsetbmp/commandline/commandline.h"
#include "zvsetbmp/commandline/conffile.h"
#include "zvsetbmp/commandline/drivesetup.h"
#include "zvsetbmp/commandline/pathnote.h"
#include "zvsetbmp/preview/previewer.h"
#include "zvsetbmp/program/driver.h"
#include "zvsetbmp/program/errortraps.h"
#include "zvsetbmp/program/savechoices.h"
#include "zvsetbmp/program/state.h"
#include "zvsetbmp/program/tickfile.h"
#include "zvsetbmp/version.h"

namespace {

constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;
// How long the end waits for the workers asked to end: they do at once,
// unless one is stuck in the host.
constexpr std::chrono::milliseconds kWorkersPatience(20);

void Complain(const std::string& message) {
  std::cerr << "zvsetbmp: " << message << '\n';
}

// A note below the run's last screen, cut at blanks into lines of the
// screen's 80 columns, the lines after the first indented.
void ShowEndNote(const std::string& note) {
  constexpr std::size_t kColumns = 80;
  constexpr std::string_view kIndent = "  ";
  const auto lines = platform::WrapWords("zvsetbmp: " + note, kColumns, platform::LongWords::Break);
  std::string rest;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    rest += (rest.empty() ? "" : " ") + lines[i];
  }
  std::cerr << (lines.empty() ? std::string() : lines.front()) << '\n';
  for (const auto& line :
       platform::WrapWords(rest, kColumns - kIndent.size(), platform::LongWords::Break)) {
    std::cerr << kIndent << line << '\n';
  }
}

// What the end of the run says below its last screen: the start-up notes
// again, the screen having covered them, and how DOSBox's PATH serves the
// batch file written.
std::vector<std::string> EndNotes(const zvsetbmp::DriveSetup& setup,
                                  const zvsetbmp::ProgramState& state) {
  std::vector<std::string> notes = setup.notes;
  if (setup.dosbox && !state.WrittenBatchFile.empty()) {
    if (auto note = zvsetbmp::PathNote(setup.dosbox->file, setup.dosbox->path,
                                       state.WrittenBatchFile, state.WrittenWindowsDir)) {
      notes.push_back(std::move(*note));
    }
  }
  return notes;
}

// Prints text on standard output; a write that fails (a full disk) is
// reported. The status to end with.
int PrintOut(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    Complain(std::string("write error: ") + std::strerror(errno));
    return kFailureStatus;
  }
  return 0;
}

// The most of a random-pick file that --ticks-from reads: a path a line,
// each of at most 81 characters, for more images than a drive holds.
constexpr std::size_t kLargestPickFile = 256 * 1024 * 1024;

// The paths --ticks-from names, into ticks: those of the host file it
// names, or of the random-pick file the save step proposes, through the DOS
// drives. False when a file named cannot be read; without one, ticks stays
// unset (every image starts ticked), with a note.
bool TicksFromFile(const std::string& hostFile, platform::DosFiles& dos,
                   std::optional<std::vector<std::string>>& ticks) {
  if (!hostFile.empty()) {
    try {
      ticks = zvsetbmp::PickFilePaths(
          zvsetbmp::ReadHostTextFile(hostFile, kLargestPickFile, "is larger than 256 MiB"));
    } catch (const zvsetbmp::DriveTableError& error) {
      Complain(std::string("--ticks-from ") + error.what());
      return false;
    }
    return true;
  }
  const std::string proposed =
      platform::DosChildPath(dos.CurrentDirectory(), zvsetbmp::kPickFileName);
  try {
    ticks = zvsetbmp::PickFilePaths(zvsetbmp::ReadDosFile(dos, proposed));
  } catch (const platform::DosError& error) {
    Complain("--ticks-from: " + proposed + ": " + error.what() + "; every image starts ticked");
  }
  return true;
}

// The run on the terminal; every way out gives the terminal back first.
int RunOnTerminal(platform::DosFiles& dos, platform::BesideSource& preview,
                  const zvsetbmp::CommandLine& commandLine, const zvsetbmp::DriveSetup& setup,
                  std::optional<std::vector<std::string>> ticksFrom) {
  platform::TerminalDisplay display;
  if (commandLine.noMouse) {
    display.LeaveMouseToTerminal();
  }
  platform::TerminalInput input(display);
  platform::Console console(input, display, display);
  if (display.ShowBeside(preview)) {
    input.Watch(preview.WakeFd(), [&display] { display.TakeBesideWake(); });
  }
  // While the DOS layer waits for a directory being read, keys and signals
  // still come in and the screen is still shown.
  dos.SetPatience([&console] { console.Pump(); });
  struct PatienceEnds {
    platform::DosFiles& dos;
    ~PatienceEnds() { dos.SetPatience({}); }
  } patienceEnds{dos};
  zvsetbmp::ProgramState state(console, dos);
  state.TicksFrom = std::move(ticksFrom);

  // What is printed after the last screen starts on a row of its own, after
  // the cursor's.
  const auto closeForReport = [&] {
    display.Close(console, platform::RunEnding::Planned);
    if (console.CursorColumn() != 1) {
      std::cout << std::endl;
    }
  };
  try {
    const int status = zvsetbmp::RunProgram(state);
    const auto notes = EndNotes(setup, state);
    if (notes.empty()) {
      display.Close(console, platform::RunEnding::Planned);
    } else {
      closeForReport();
      std::for_each(notes.begin(), notes.end(), ShowEndNote);
    }
    return status;
  } catch (const platform::Interrupted& interrupted) {
    display.Close(console, platform::RunEnding::CutShort);
    return interrupted.exitStatus;
  } catch (const platform::DosError& error) {
    closeForReport();
    std::cerr << platform::TerminalText(zvsetbmp::FailureReport(error), display.Utf8()) << '\n';
    std::for_each(setup.notes.begin(), setup.notes.end(), ShowEndNote);
    return kFailureStatus;
  } catch (const std::exception& error) {
    closeForReport();
    Complain(std::string("internal error: ") + error.what());
    return kFailureStatus;
  }
}

// The process ends once the terminal is given back, whatever a worker is
// doing: one stuck in the host (a stopped FUSE daemon, a hung share) is not
// waited for, and then nothing is torn down around it.
int EndProcess(int status) {
  std::cout.flush();
  if (!platform::WorkerThreads::OfProcess().StopAll(kWorkersPatience)) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

// Where the user's own DOSBox configuration is looked for.
zvsetbmp::ConfigurationPlaces PlacesOfThisUser() {
  const char* home = std::getenv("HOME");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  zvsetbmp::ConfigurationPlaces places;
  places.home = home != nullptr ? home : "";
  places.configHome = configHome != nullptr && *configHome != '\0'
                          ? std::filesystem::path(configHome)
                      : places.home.empty() ? std::filesystem::path()
                                            : places.home / ".config";
  std::error_code error;
  places.workingDirectory = std::filesystem::current_path(error);
  return places;
}

}  // namespace

int main(int argc, char** argv) {
  zvsetbmp::CommandLine commandLine;
  zvsetbmp::DriveSetup setup;
  try {
    commandLine = zvsetbmp::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.help) {
      return PrintOut(zvsetbmp::Usage());
    }
    if (commandLine.version) {
      return PrintOut(zvsetbmp::kVersionNotice);
    }
    zvsetbmp::SetUpDrives(commandLine, PlacesOfThisUser(), setup);
  } catch (const zvsetbmp::UsageError& error) {
    Complain(error.what());
    std::cerr << "Try 'zvsetbmp --help' for more information.\n";
    return kUsageStatus;
  } catch (const zvsetbmp::DriveTableError& error) {
    std::for_each(setup.notes.begin(), setup.notes.end(), Complain);
    Complain(error.what());
    return kUsageStatus;
  }
  std::for_each(setup.notes.begin(), setup.notes.end(), Complain);
  const auto& table = setup.table;
  platform::HostReading reading;
  reading.emulator = setup.emulator;

  if (!platform::StandardStreamsAreTerminals()) {
    Complain("standard input and output must be a terminal");
    return kUsageStatus;
  }

  // A write past the file-size limit fails as "Disk full" and ends the run
  // with its report, instead of the signal ending the program at once.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    platform::DosFiles dos(table, std::filesystem::current_path(), reading);
    // The preview's thread finds its files through drives of its own. It is
    // asked for whole paths only, so it starts at a drive's root and reads no
    // directory at start-up; a file is opened where the scan found it.
    platform::DosFiles previewDrives(table, table.front().hostDirectory, reading);
    zvsetbmp::BitmapPreviewer preview([&previewDrives](const platform::BesideFile& file) {
      return previewDrives.OpenToRead(file.dosPath, file.found);
    });
    std::optional<std::vector<std::string>> ticksFrom;
    if (commandLine.ticksFrom && !TicksFromFile(*commandLine.ticksFrom, dos, ticksFrom)) {
      return kUsageStatus;
    }
    return EndProcess(RunOnTerminal(dos, preview, commandLine, setup, std::move(ticksFrom)));
  } catch (const platform::TerminalError& error) {
    Complain(error.what());
    return kUsageStatus;
  } catch (const std::filesystem::filesystem_error& error) {
    Complain(std::string("cannot start: ") + error.what());
    return kUsageStatus;
  }
}

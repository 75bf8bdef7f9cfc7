// The program's entry: the drive table from the command line, then the run
// on the real terminal.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/dos/doserror.h"
#include "platform/drives/dosfiles.h"
#include "platform/screen/console.h"
#include "platform/system/workerthreads.h"
#include "platform/terminal/terminalcells.h"
#include "platform/terminal/terminaldisplay.h"
#include "platform/terminal/terminalinput.h"
#include "zvsetbmp/commandline/commandline.h"
#include "zvsetbmp/preview/previewer.h"
#include "zvsetbmp/program/driver.h"
#include "zvsetbmp/program/errortraps.h"
#include "zvsetbmp/program/state.h"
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

// The run on the terminal; every way out gives the terminal back first.
int RunOnTerminal(platform::DosFiles& dos, platform::BesideSource& preview) {
  platform::TerminalDisplay display;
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

  // What is printed after a failure starts on a row of its own, after the
  // cursor's.
  const auto closeForReport = [&] {
    display.Close(console, platform::RunEnding::Planned);
    if (console.CursorColumn() != 1) {
      std::cout << std::endl;
    }
  };
  try {
    const int status = zvsetbmp::RunProgram(state);
    display.Close(console, platform::RunEnding::Planned);
    return status;
  } catch (const platform::Interrupted& interrupted) {
    display.Close(console, platform::RunEnding::CutShort);
    return interrupted.exitStatus;
  } catch (const platform::DosError& error) {
    closeForReport();
    std::cerr << platform::TerminalText(zvsetbmp::FailureReport(error), display.Utf8()) << '\n';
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<platform::DriveMapping> table;
  // The emulator the names follow, the mounts left out of a DOSBox configuration.
  std::vector<std::string> notes;
  platform::HostReading reading;
  try {
    const zvsetbmp::CommandLine commandLine =
        zvsetbmp::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.help) {
      std::cout << zvsetbmp::Usage();
      return 0;
    }
    if (commandLine.version) {
      std::cout << "zvsetbmp " << zvsetbmp::kProgramVersion << '\n';
      return 0;
    }
    const char* home = std::getenv("HOME");
    reading.emulator = zvsetbmp::EmulatorOf(commandLine, notes);
    table = zvsetbmp::DriveTableOf(commandLine, home != nullptr ? home : "", notes);
  } catch (const zvsetbmp::UsageError& error) {
    Complain(error.what());
    std::cerr << "Try 'zvsetbmp --help' for more information.\n";
    return kUsageStatus;
  } catch (const zvsetbmp::DriveTableError& error) {
    std::for_each(notes.begin(), notes.end(), Complain);
    Complain(error.what());
    return kUsageStatus;
  }
  std::for_each(notes.begin(), notes.end(), Complain);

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
    // directory at start-up.
    platform::DosFiles previewDrives(table, table.front().hostDirectory, reading);
    zvsetbmp::BitmapPreviewer preview(
        [&previewDrives](const std::string& dosPath) { return previewDrives.OpenToRead(dosPath); });
    return EndProcess(RunOnTerminal(dos, preview));
  } catch (const platform::TerminalError& error) {
    Complain(error.what());
    return kUsageStatus;
  } catch (const std::filesystem::filesystem_error& error) {
    Complain(std::string("cannot start: ") + error.what());
    return kUsageStatus;
  }
}

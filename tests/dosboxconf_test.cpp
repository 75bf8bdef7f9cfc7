#include "zvsetbmp/commandline/dosboxconf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/tempdrives.h"

namespace {

using zvsetbmp::ReadDosboxMounts;

// Each case: [autoexec] lines ("@/" stands for the fixture's directory), the
// drives DOSBox 0.74-3 had after them, checked with DIR L:\ in DOSBox
// itself, a piece of each note the program gives, and the PATH left.
struct Case {
  std::string lines;
  std::string drives;  // "C=@/A D=@/B", by letter
  std::vector<std::string> notes = {};
  std::string path = "Z:\\";
};

// The drives as "C=DIR D=DIR", by letter.
std::string Described(std::vector<zvsetbmp::DriveRequest> drives) {
  std::sort(drives.begin(), drives.end(),
            [](const auto& a, const auto& b) { return a.letter < b.letter; });
  std::string described;
  for (const auto& drive : drives) {
    described +=
        (described.empty() ? "" : " ") + std::string(1, drive.letter) + "=" + drive.directory;
  }
  return described;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The command with a drive, a path or .COM.
      {"z:\\mount c @/A", "C=@/A"},
      {"Z:\\MOUNT.COM d @/B", "D=@/B"},
      {"mount.com e @/Q", "E=@/Q"},
      {"z:mount c @/A", "C=@/A"},
      {"\\mount c @/A\nc:\n\\mount d @/B\nmount e @/Q", "C=@/A D=@/B E=@/Q"},
      // Found through PATH once the current drive is another.
      {"path c:\\\nmount c @/A\nc:\nmount d @/B\nz:\nmount e @/Q",
       "C=@/A E=@/Q",
       {"mount d @/B\" is skipped, as DOSBox 0.74-3 does not find the command there: its PATH "
        "is c:\\ and the current drive C:"},
       "c:\\"},
      {"set path=\nmount c @/A", "C=@/A", {}, ""},
      {"mount c @/A\nset path=%path%;C:\\DOS", "C=@/A", {}, "Z:\\;C:\\DOS"},
      // Z: is DOSBox's own.
      {"mount z @/B", "", {"Z: is DOSBox's own drive"}},
      // Words part at blanks only; quotes as MOUNT reads them.
      {"mount\tc\t@/A", "", {"\"<TAB>c<TAB>@/A\" is not a drive letter"}},
      {"mount d \"@/x/A\"x", "D=@/x/A"},
      {"mount c \"@/my pics\"\nmount d @/B", "C=@/my pics D=@/B"},
      {"mount c @/my pics\nmount d @/B",
       "D=@/B",
       {"@/my does not exist (a directory with blanks needs double quotes)"}},
      {"mount c @/A\"B\nmount d \"@/B", "D=@/B", {"@/A\"B does not exist"}},
      {"mount cd @/A", "", {"\"cd\" is not a drive letter"}},
      // Home directories.
      {"mount f ~root", "F=/root"},
      {"mount c ~/dos\nmount d ~", "C=@/home/dos D=@/home"},
      {"mount c $HOME/dos\nmount d @/B",
       "D=@/B",
       {"$HOME/dos does not exist (DOSBox expands no $"}},
      // Nothing after EXIT.
      {"mount c @/A\nexit\nmount d @/B", "C=@/A", {"the lines after it never run"}},
      // A mount DOSBox skips leaves the others.
      {"mount c @/nothere\nmount d @/B", "D=@/B", {"@/nothere does not exist"}},
      {"mount c @/plainfile\nmount d @/B", "D=@/B", {"@/plainfile is not a directory"}},
      {"mount c @/A -t DIR\nmount d @/B -t floppy\nmount e @/Q -t iso",
       "D=@/B",
       {"-t DIR is not a type MOUNT takes", "-t iso is not a type MOUNT takes"}},
      {"mount c @/A\nmount c @/B\nmount -u c\nmount c @/Q", "C=@/Q", {"C: is mounted already"}},
      // The batch file's own reading: %, redirections, "@", other commands.
      {"mount c @/A%%\nmount d %PATH%\nmount e @/Q%",
       "E=@/Q",
       {"@/A% does not exist", "Z:\\ does not exist"}},
      {"mount c @/A>nul\nmount d @/B > nul", "C=@/A D=@/B"},
      {"@mount c @/A\n  mount d @/B\nMOUNT E: @/Q\nrem mount f @/A\necho mount g @/A\n"
       "# mount h @/A\n:label\nmount.exe f @/A",
       "C=@/A D=@/B E=@/Q"},
      // Sections: a name DOSBox does not know leaves the lines in [autoexec].
      {"mount c @/A\n[foo]\nmount d @/B\n[AutoExec\nmount e @/Q", "C=@/A D=@/B E=@/Q"},
      {"mount c @/A\n[SDL]\nmount d @/B\n[AUTOEXEC]\nmount e @/Q", "C=@/A E=@/Q"},
  };
  return cases;
}

// A fixture of directories, each holding a marker file of its own: A, B,
// Q, "my pics", x/A, home and home/dos; and a plain file.
class DosboxConfTest : public ::testing::Test {
 protected:
  DosboxConfTest() {
    for (const auto& [directory, marker] : Markers()) {
      std::filesystem::create_directories(Root() / directory);
      std::ofstream(Root() / directory / marker) << "x";
    }
    std::ofstream(Root() / "plainfile") << "x";
  }
  std::filesystem::path Root() const { return std::filesystem::canonical(drives_.Root()); }
  std::string Filled(const std::string& text) const {
    std::string filled = text;
    for (auto at = filled.find("@/"); at != std::string::npos; at = filled.find("@/", at)) {
      filled.replace(at, 1, Root().string());
    }
    return filled;
  }
  static const std::map<std::string, std::string>& Markers() {
    static const std::map<std::string, std::string> markers = {
        {"A", "M_A.TXT"},          {"B", "M_B.TXT"},    {"Q", "M_Q.TXT"},
        {"my pics", "M_PICS.TXT"}, {"x/A", "M_XA.TXT"}, {"home", "M_HOME.TXT"},
        {"home/dos", "M_DOS.TXT"}};
    return markers;
  }
  // "C=M_A.TXT D=?": each drive by the marker its directory holds.
  std::string ByMarker(const std::string& drives) const {
    std::string described;
    std::size_t start = 0;
    while (start < drives.size()) {
      auto end = drives.find(" ", start);
      // A directory may hold a blank: a drive starts with "L=".
      while (end != std::string::npos && (end + 2 >= drives.size() || drives[end + 2] != '=')) {
        end = drives.find(" ", end + 1);
      }
      const auto drive = drives.substr(start, end - start);
      const auto directory = drive.substr(2);
      std::string marker = "?";
      for (const auto& [name, file] : Markers()) {
        if (directory == (Root() / name).string()) {
          marker = file;
        }
      }
      described += (described.empty() ? "" : " ") + drive.substr(0, 2) + marker;
      start = end == std::string::npos ? drives.size() : end + 1;
    }
    return described;
  }

  testing_support::TempDrives drives_{""};
};

// The program's reading of each case gives DOSBox's drives, with a note for
// each line that mounts nothing.
TEST_F(DosboxConfTest, ReadsAutoexecAsDosboxRunsIt) {
  for (const auto& c : Cases()) {
    const std::string text = "[sdl]\nmount q @/Q\n[autoexec]\n" + Filled(c.lines) + "\n";
    const auto mounts = ReadDosboxMounts(text, "dosbox.conf", (Root() / "home").string());
    EXPECT_EQ(Described(mounts.drives), Filled(c.drives)) << c.lines;
    ASSERT_EQ(mounts.notes.size(), c.notes.size()) << c.lines;
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_NE(mounts.notes[i].find(Filled(c.notes[i])), std::string::npos)
          << mounts.notes[i] << " lacks " << Filled(c.notes[i]);
      EXPECT_TRUE(mounts.notes[i].starts_with("dosbox.conf:")) << mounts.notes[i];
    }
    EXPECT_EQ(mounts.path, c.path) << c.lines;
  }
}

// A section only one emulator knows ends [autoexec] there and not in the
// other; a note names the emulator whose reading skipped a mount.
TEST_F(DosboxConfTest, EachEmulatorEndsAutoexecAtTheSectionsItKnows) {
  struct EmulatorCase {
    platform::DosEmulator emulator;
    std::string text;
    std::string drives;
  };
  using enum platform::DosEmulator;
  const std::vector<EmulatorCase> cases = {
      {kDosbox074, "[autoexec]\nmount c @/A\n[capture]\nmount d @/B\n", "C=@/A D=@/B"},
      {kStaging, "[autoexec]\nmount c @/A\n[capture]\nmount d @/B\n", "C=@/A"},
      {kStaging, "[autoexec]\nmount c @/A\n[Mouse]\nmount d @/B\n[AUTOEXEC]\nmount e @/Q\n",
       "C=@/A E=@/Q"},
      {kStaging, "[autoexec]\nmount c @/A\n[pc98]\nmount d @/B\n", "C=@/A D=@/B"},
      {kDosboxX, "[autoexec]\nmount c @/A\n[ethernet]\nmount d @/B\n", "C=@/A D=@/B"},
  };
  for (const auto& c : cases) {
    const auto mounts =
        ReadDosboxMounts(Filled(c.text), "dosbox.conf", "/home/me", zvsetbmp::RulesOf(c.emulator));
    EXPECT_EQ(Described(mounts.drives), Filled(c.drives)) << c.text;
  }
  const auto skipped =
      ReadDosboxMounts("[autoexec]\nmount e /gone\n", "my.conf", "/", zvsetbmp::kDosboxStaging);
  ASSERT_EQ(skipped.notes.size(), 1u);
  EXPECT_EQ(skipped.notes[0],
            "my.conf:2: \"mount e /gone\" is skipped, as DOSBox Staging mounts nothing there: "
            "/gone does not exist");
}

// A note names its line by its number in the file.
TEST_F(DosboxConfTest, NotesNameTheLine) {
  const auto mounts = ReadDosboxMounts(Filled("# start\n[autoexec]\r\nmount c @/A\r\n\r\nimgmount "
                                              "d @/cd.iso -t iso\r\nmount e /gone\r\n"),
                                       "my.conf", "/home/me");
  EXPECT_EQ(mounts.notes,
            (std::vector<std::string>{
                "my.conf:5: \"" + Filled("imgmount d @/cd.iso -t iso") +
                    "\" mounts an image and is left out",
                "my.conf:6: \"mount e /gone\" is skipped, as DOSBox 0.74-3 mounts nothing there: "
                "/gone does not exist"}));
  ASSERT_EQ(mounts.drives.size(), 1u);
  EXPECT_EQ(mounts.drives[0].origin, "my.conf:3");
}

// The table holds what DOSBox 0.74-3 does: each case is run there, with
// DIR L:\ telling which directory each drive shows.
TEST_F(DosboxConfTest, TheCasesAreWhatDosboxDoes) {
  if (std::system("command -v dosbox >/dev/null") != 0) {
    FAIL() << "dosbox is not installed (make deps-test installs it)";
  }
  const auto results = Root() / "results";
  const std::string letters = "CDEFGH";
  for (const auto& c : Cases()) {
    std::filesystem::remove_all(results);
    std::filesystem::create_directory(results);
    std::string checks;
    for (const char letter : letters) {
      checks += std::string("DIR /B ") + letter + ":\\ > Y:\\" + letter + ".TXT\n";
    }
    // The drives are looked at where the section ends, and before an EXIT.
    std::string lines;
    std::size_t start = 0;
    const std::string filled = Filled(c.lines);
    while (start <= filled.size()) {
      const auto end = std::min(filled.find('\n', start), filled.size());
      const auto line = filled.substr(start, end - start);
      lines += (line == "exit" ? checks : "") + line + "\n";
      start = end + 1;
    }
    {
      std::ofstream conf(Root() / "run.conf");
      conf << "[sdl]\noutput=surface\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n"
           << "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
           << "[midi]\nmpu401=none\nmididevice=none\n"
           << "[autoexec]\nmount y \"" << results.string() << "\"\n"
           << lines << checks << "exit\n";
    }
    const std::string command = "cd '" + Root().string() + "' && HOME='" +
                                (Root() / "home").string() +
                                "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 2 60 "
                                "dosbox -conf run.conf -noconsole >dosbox.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.lines;
    std::string seen;
    for (const char letter : letters) {
      std::ifstream in(results / (std::string(1, letter) + ".TXT"));
      std::string line;
      std::string marker;
      bool present = false;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
          line.pop_back();
        }
        present = present || !line.starts_with("Illegal Path");
        if (line.starts_with("M_")) {
          marker = line;
        }
      }
      if (present) {
        seen += (seen.empty() ? "" : " ") + std::string(1, letter) + "=" +
                (marker.empty() ? "?" : marker);
      }
    }
    EXPECT_EQ(seen, ByMarker(Filled(c.drives))) << c.lines;
  }
}

}  // namespace

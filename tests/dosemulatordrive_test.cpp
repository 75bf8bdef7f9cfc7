/*
 * Builds temporary host drives and checks what a DOS program would see of them under different
 * emulators. For each emulator in a table, a DOS view of drive C: is made with that emulator
 * chosen in its HostReading, and the results of searching, opening and changing directory are
 * compared with the table. The first test ties each DOS name to its host file through the file's
 * contents; the second sets paths just within and just past each length limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/dosemulator.h"
#include "platform/dos/doserror.h"
#include "platform/drives/dosfiles.h"
#include "tests/tempdrives.h"

namespace {

using platform::DosEmulator;
using testing_support::TempDrives;

// A drive searched and opened as each emulator shows it: the names a search
// gives, each opening the host file the emulator opens for it (each file
// holds its host name).
TEST(DosEmulatorDrive, SearchesAndOpensAsTheEmulatorDoes) {
  TempDrives drives;
  for (const std::string name :
       {"caf\xc3\xa9.bmp", ".bmp", "a;b.bmp", "readme.txt", "Long Name.bmp", "x.y.z"}) {
    drives.MakeFile('C', name, name);
  }
  struct Case {
    DosEmulator emulator;
    std::vector<std::pair<std::string, std::string>> shown;  // DOS name, host file
  };
  // The order of the names is compared too, so each row follows the order of the search. A host
  // file absent from a row must not be shown: for kDosbox074 these are caf\xc3\xa9.bmp, a;b.bmp
  // and x.y.z.
  const std::vector<Case> cases = {
      {DosEmulator::kDosbox074,
       {{".BMP", ".bmp"}, {"LONGNA~1.BMP", "Long Name.bmp"}, {"README.TXT", "readme.txt"}}},
      {DosEmulator::kStaging,
       {{"CAF\xc3\xa9.BMP", "caf\xc3\xa9.bmp"},
        {"LONGNA~1.BMP", "Long Name.bmp"},
        {"README.TXT", "readme.txt"}}},
      {DosEmulator::kDosboxX,
       {{"A_B~1.BMP", "a;b.bmp"},
        {"BMP~1", ".bmp"},
        {"CAF\x82.BMP", "caf\xc3\xa9.bmp"},
        {"LONGNA~1.BMP", "Long Name.bmp"},
        {"README.TXT", "readme.txt"},
        {"X~1.Z", "x.y.z"}}},
  };
  for (const auto& [emulator, shown] : cases) {
    platform::HostReading reading;
    reading.emulator = emulator;
    auto dos = drives.Dos(drives.Drive('C'), std::move(reading));
    std::vector<std::pair<std::string, std::string>> found;
    for (auto entry = dos->FindFirst("*.*", 39); entry; entry = dos->FindNext()) {
      // The host name stays empty here; the next loop fills it in once the search has run to its
      // end.
      found.emplace_back(entry->name, "");
    }
    for (auto& [name, host] : found) {
      const auto fd = dos->OpenToRead("C:\\" + name);
      char bytes[64];
      const auto got = read(fd.Get(), bytes, sizeof bytes);
      // A failed read gives -1, which as a size would be huge; taken as 0 it leaves the host name
      // empty, and the comparison below fails.
      host.assign(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    EXPECT_EQ(found, shown) << platform::DosEmulatorName(emulator);
  }
}

// Whether what act does reaches its path: it raises no "Path not found".
template <typename Act>
bool Reaches(Act act) {
  try {
    act();
  } catch (const platform::DosError& error) {
    // Another DOS error also gives false, but fails the test here, so it can't pass for a path
    // that is too long.
    EXPECT_EQ(error.Code(), platform::DosErrorCode::kPathNotFound);
    return false;
  }
  return true;
}

// Whole paths of 81 and 82, 256 and 257 characters: 0.74-3 and Staging
// open up to 81, DOSBox-X up to 256; a search shows what opens, and a change
// of directory keeps to the same limit.
TEST(DosEmulatorDrive, OpensPathsUpToTheEmulatorsLongest) {
  TempDrives drives;
  // "C:" and levels of "\\DIRECTRY" (9 characters each).
  const auto levels = [](int count) {
    std::string path;
    for (int level = 0; level < count; ++level) {
      path += (level == 0 ? "" : "/") + std::string("DIRECTRY");
    }
    return path;
  };
  const auto dosPath = [](const std::string& host) {
    std::string dos = "C:\\" + host;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
  };
  // Eight levels make 8 * 9 - 1 = 71 characters; "C:\" and "\XY.DAT" bring them to 81.
  // Twenty-seven make 242, and with "C:\" and "\ABCDEF.DAT" 256.
  const std::vector<std::pair<std::string, std::size_t>> files = {
      {levels(8) + "/XY.DAT", 81},
      {levels(8) + "/XYZ.DAT", 82},
      {levels(27) + "/ABCDEF.DAT", 256},
      {levels(27) + "/ABCDEFG.DAT", 257},
  };
  for (const auto& [host, length] : files) {
    drives.MakeFile('C', host);
    ASSERT_EQ(dosPath(host).size(), length);
  }
  const std::vector<std::pair<DosEmulator, std::size_t>> cases = {
      {DosEmulator::kDosbox074, 81},
      {DosEmulator::kStaging, 81},
      {DosEmulator::kDosboxX, 256},
      {DosEmulator::kDosboxXLongNames, 256},
  };
  for (const auto& [emulator, longest] : cases) {
    EXPECT_EQ(platform::LongestDosPath(emulator), longest);
    platform::HostReading reading;
    reading.emulator = emulator;
    auto dos = drives.Dos(drives.Drive('C'), std::move(reading));
    for (const auto& [host, length] : files) {
      const auto path = dosPath(host);
      const auto name = path.substr(path.rfind('\\') + 1);
      const auto directory = path.substr(0, path.rfind('\\'));
      EXPECT_EQ(Reaches([&] { dos->OpenToRead(path); }), length <= longest)
          << platform::DosEmulatorName(emulator) << " " << path;
      std::vector<std::string> shown;
      const bool searched = Reaches([&] {
        for (auto entry = dos->FindFirst(directory + "\\*.*", 0); entry; entry = dos->FindNext()) {
          shown.emplace_back(entry->name);
        }
      });
      // The search may fail outright or merely leave the name out; both count as not shown. At a
      // limit of 81, XYZ.DAT must be missing though its directory has only 74 characters.
      EXPECT_EQ(searched && std::count(shown.begin(), shown.end(), name) == 1, length <= longest)
          << platform::DosEmulatorName(emulator) << " " << path;
    }
    EXPECT_TRUE(Reaches([&] { dos->ChangeDirectory(dosPath(levels(8))); }));
    // This directory's path has 245 characters, so it is within 256 but beyond 81.
    EXPECT_EQ(Reaches([&] { dos->ChangeDirectory(dosPath(levels(27))); }), longest == 256)
        << platform::DosEmulatorName(emulator);
  }
}

}  // namespace

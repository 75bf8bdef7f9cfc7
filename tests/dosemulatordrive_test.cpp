#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/dosemulator.h"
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
      found.emplace_back(entry->name, "");
    }
    for (auto& [name, host] : found) {
      const auto fd = dos->OpenToRead("C:\\" + name);
      char bytes[64];
      const auto got = read(fd.Get(), bytes, sizeof bytes);
      host.assign(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    EXPECT_EQ(found, shown) << platform::DosEmulatorName(emulator);
  }
}

}  // namespace

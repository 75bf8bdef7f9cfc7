#include "platform/drives/dosfiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/doscheck.h"
#include "tests/tempdrives.h"
#include "tests/unprivileged.h"

namespace {

using testing_support::DosFailure;
using testing_support::TempDrives;

// C: holds WINDOWS\SYSTEM, Games and WINDOWS\cars.bmp; D: holds DATA.
class DosPaths : public ::testing::Test {
 protected:
  DosPaths() : drives_("CD") {
    drives_.MakeDir('C', "WINDOWS/SYSTEM");
    drives_.MakeDir('C', "Games");
    drives_.MakeFile('C', "WINDOWS/cars.bmp", "x");
    drives_.MakeDir('D', "DATA/OLD");
  }
  TempDrives drives_;
};

TEST_F(DosPaths, ChangeDirectoryForms) {
  struct Case {
    std::string path;
    std::string current;  // afterwards, started in C:\WINDOWS
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"\\", "C:\\", ""},
      {"SYSTEM", "C:\\WINDOWS\\SYSTEM", ""},
      {"system", "C:\\WINDOWS\\SYSTEM", ""},
      {".", "C:\\WINDOWS", ""},
      {"..", "C:\\", ""},
      {"..\\GAMES", "C:\\GAMES", ""},
      {"SYSTEM\\..\\..\\games", "C:\\GAMES", ""},
      {"\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM", ""},
      {"\\WINDOWS\\SYSTEM\\", "C:\\WINDOWS\\SYSTEM", ""},
      {"C:\\GAMES", "C:\\GAMES", ""},
      {"c:SYSTEM", "C:\\WINDOWS\\SYSTEM", ""},
      {"C:..", "C:\\", ""},
      {"C:\\", "C:\\", ""},
      {"..\\..", "C:\\WINDOWS", "Path not found @ C:\\WINDOWS\\..\\.."},
      {"\\..", "C:\\WINDOWS", "Path not found @ C:\\.."},
      {"MISSING", "C:\\WINDOWS", "Path not found @ C:\\WINDOWS\\MISSING"},
      {"SYSTEM\\MISSING", "C:\\WINDOWS", "Path not found @ C:\\WINDOWS\\SYSTEM\\MISSING"},
      {"CARS.BMP", "C:\\WINDOWS", "Path not found @ C:\\WINDOWS\\CARS.BMP"},
      {"", "C:\\WINDOWS", "Path not found @ C:\\WINDOWS"},
      {"E:\\DATA", "C:\\WINDOWS", "Device unavailable @ E:"},
      {"D:\\DATA", "C:\\WINDOWS", ""},
  };
  for (const auto& c : cases) {
    auto dos = drives_.Dos('C', "WINDOWS");
    EXPECT_EQ(DosFailure([&] { dos->ChangeDirectory(c.path); }), c.failure) << c.path;
    EXPECT_EQ(dos->CurrentDirectory(), c.current) << c.path;
  }
}

TEST_F(DosPaths, EachDriveKeepsItsOwnDirectory) {
  auto dos = drives_.Dos('C', "WINDOWS");
  dos->ChangeDirectory("D:\\DATA");
  dos->ChangeDirectory("D:OLD");
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\WINDOWS");
  dos->ChangeDrive("D");
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\DATA\\OLD");
  dos->ChangeDirectory("D:..");
  dos->ChangeDirectory("C:SYSTEM");
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\DATA");
  dos->ChangeDrive("c:");
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\WINDOWS\\SYSTEM");
}

// Names completed as DOS does, whether or not they exist, from the current
// directory of their drive (C:\WINDOWS, D:\DATA).
TEST_F(DosPaths, FullPath) {
  struct Case {
    std::string name;
    std::string full;
  };
  const std::vector<Case> cases = {
      {"picks.dat", "C:\\WINDOWS\\PICKS.DAT"},
      {"..\\ZV.BAT", "C:\\ZV.BAT"},
      {".\\SYSTEM\\..\\NEW\\", "C:\\WINDOWS\\NEW"},
      {"\\DOS\\ZV.BAT", "C:\\DOS\\ZV.BAT"},
      {"D:PICKS.DAT", "D:\\DATA\\PICKS.DAT"},
      {"D:\\", "D:\\"},
      {"C:", "C:\\WINDOWS"},
      {"C:\\..\\..", "C:\\"},
  };
  auto dos = drives_.Dos('C', "WINDOWS");
  dos->ChangeDirectory("D:\\DATA");
  for (const auto& c : cases) {
    EXPECT_EQ(dos->FullPath(c.name), c.full) << c.name;
  }
  EXPECT_EQ(DosFailure([&] { dos->FullPath("E:X"); }), "Device unavailable @ E:");
}

TEST_F(DosPaths, ChangeDrive) {
  struct Case {
    std::string drive;
    std::string current;  // started on C:
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"D", "D:\\", ""},
      {"d:", "D:\\", ""},
      {"D:\\DATA", "D:\\", ""},
      {"", "C:\\", ""},
      {"E", "C:\\", "Device unavailable @ E:"},
      {"z:", "C:\\", "Device unavailable @ Z:"},
      {"1", "C:\\", "Illegal function call @ 1"},
      {":", "C:\\", "Illegal function call @ :"},
  };
  for (const auto& c : cases) {
    auto dos = drives_.Dos('C');
    EXPECT_EQ(DosFailure([&] { dos->ChangeDrive(c.drive); }), c.failure) << c.drive;
    EXPECT_EQ(dos->CurrentDirectory(), c.current) << c.drive;
  }
}

// Names that differ only in case each show under a name of their own: the
// first the host lists keeps it, the others get aliases. Which is which
// follows the host's order, so the test asks only that each is reached.
TEST_F(DosPaths, CaseTwinsEachShowUnderANameOfTheirOwn) {
  drives_.MakeFile('C', "Foo/ONE");
  drives_.MakeFile('C', "FOO/TWO");
  drives_.MakeFile('C', "fOO/THREE");
  auto dos = drives_.Dos('C');
  std::vector<std::string> shown;
  for (auto entry = dos->FindFirst("F*", 16); entry; entry = dos->FindNext()) {
    shown.emplace_back(entry->name);
  }
  ASSERT_EQ(shown, (std::vector<std::string>{"FOO", "FOO~1", "FOO~2"}));
  std::vector<std::string> inside;
  for (const auto& name : shown) {
    dos->ChangeDirectory(name);
    EXPECT_EQ(dos->CurrentDirectory(), "C:\\" + name);
    const auto found = dos->FindFirst("*.*", 0);
    ASSERT_TRUE(found) << name;
    inside.emplace_back(found->name);
    dos->ChangeDirectory("..");
  }
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"ONE", "THREE", "TWO"}));
  dos->ChangeDirectory("foo");  // typed names are found whatever the case
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\FOO");
}

// The file is opened where the DOS name leads, to read only and without
// blocking; a name that is a link to a file is followed, as DOSBox does.
TEST_F(DosPaths, OpenToReadOpensTheFileItsDosNameLeadsTo) {
  std::filesystem::create_symlink("cars.bmp", drives_.Drive('C') / "WINDOWS" / "alias.bmp");
  auto dos = drives_.Dos('C');
  dos->ChangeDirectory("\\WINDOWS");
  struct stat cars {};
  ASSERT_EQ(stat((drives_.Drive('C') / "WINDOWS" / "cars.bmp").c_str(), &cars), 0);
  for (const char* name : {"C:\\WINDOWS\\CARS.BMP", "cars.bmp", "ALIAS.BMP"}) {
    SCOPED_TRACE(name);
    const platform::UniqueFd fd = dos->OpenToRead(name);
    ASSERT_TRUE(fd);
    struct stat opened {};
    ASSERT_EQ(fstat(fd.Get(), &opened), 0);
    EXPECT_EQ(opened.st_dev, cars.st_dev);
    EXPECT_EQ(opened.st_ino, cars.st_ino);
    EXPECT_EQ(fcntl(fd.Get(), F_GETFL) & (O_ACCMODE | O_NONBLOCK), O_RDONLY | O_NONBLOCK);
    EXPECT_NE(fcntl(fd.Get(), F_GETFD) & FD_CLOEXEC, 0);
  }
  EXPECT_EQ(DosFailure([&] { dos->OpenToRead("C:\\WINDOWS\\GONE.BMP"); }),
            "File not found @ C:\\WINDOWS\\GONE.BMP");
  EXPECT_EQ(DosFailure([&] { dos->OpenToRead("C:\\WINDOWS\\SYSTEM"); }),
            "Path/File access error @ C:\\WINDOWS\\SYSTEM");
  EXPECT_EQ(DosFailure([&] { dos->OpenToRead("C:\\MISSING\\CARS.BMP"); }),
            "Path not found @ C:\\MISSING\\CARS.BMP");
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\WINDOWS") << "no directory changed";
}

// Where the walk found a file, the file is opened again without reading a
// directory: its directory reached by its host names, then the file by its
// host name. A directory that is no longer the one found, or a file that
// has gone, is looked up by its DOS name instead; what else keeps the file
// from being opened there is told as DOS tells it, and nothing leads off
// the drive.
TEST_F(DosPaths, OpenToReadOpensAFileWhereTheWalkFoundIt) {
  const auto windows = drives_.Drive('C') / "WINDOWS";
  const auto cars = windows / "cars.bmp";
  std::ofstream(drives_.Root() / "OUTSIDE.BMP") << "z";  // beside the drive
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> opened;  // on the way, then the file
    std::string failure;              // empty: cars.bmp as the host holds it now is opened
  };
  const auto replaceCars = [&](const std::function<void()>& make) {
    return [&, make] {
      std::filesystem::remove(cars);
      make();
    };
  };
  const std::vector<Case> cases = {
      {"as found", nullptr, {"cars.bmp"}, ""},
      {"its directory replaced by another of that name",
       [&] {
         std::filesystem::rename(windows, drives_.Drive('C') / "OLD");
         drives_.MakeFile('C', "WINDOWS/cars.bmp", "new");
       },
       {"WINDOWS", "cars.bmp"},
       ""},
      {"gone",
       [&] { std::filesystem::remove(cars); },
       {"cars.bmp", "WINDOWS"},
       "File not found @ C:\\WINDOWS\\CARS.BMP"},
      {"a directory now",
       replaceCars([&] { std::filesystem::create_directory(cars); }),
       {"cars.bmp"},
       "Path/File access error @ C:\\WINDOWS\\CARS.BMP"},
      {"a link off the drive",
       replaceCars([&] { std::filesystem::create_symlink("../../OUTSIDE.BMP", cars); }),
       {"cars.bmp"},
       "Path/File access error @ C:\\WINDOWS\\CARS.BMP"},
      {"its directory a link now",
       [&] {
         std::filesystem::rename(windows, drives_.Drive('C') / "OLD");
         std::filesystem::create_directory_symlink("OLD", windows);
       },
       {"WINDOWS"},
       "Path not found @ C:\\WINDOWS\\CARS.BMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(windows);
    std::filesystem::remove_all(drives_.Drive('C') / "OLD");
    drives_.MakeFile('C', "WINDOWS/cars.bmp", "x");
    std::vector<std::string> opened;
    auto dos = drives_.DosReadingInTurn([&](std::string_view name) { opened.emplace_back(name); });
    dos->ChangeDirectory("\\WINDOWS");
    const auto found = dos->CurrentFoundDirectory();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->belowRoot, "WINDOWS");
    const platform::FoundFile file{std::make_shared<const platform::FoundDirectory>(*found),
                                   "cars.bmp"};
    dos->ChangeDirectory("\\");
    if (c.change) {
      c.change();
    }
    opened.clear();
    if (!c.failure.empty()) {
      EXPECT_EQ(DosFailure([&] { dos->OpenToRead("C:\\WINDOWS\\CARS.BMP", file); }), c.failure);
    } else {
      const platform::UniqueFd fd = dos->OpenToRead("C:\\WINDOWS\\CARS.BMP", file);
      struct stat now {};
      struct stat opens {};
      ASSERT_EQ(stat(cars.c_str(), &now), 0);
      ASSERT_EQ(fstat(fd.Get(), &opens), 0);
      EXPECT_EQ(opens.st_ino, now.st_ino);
    }
    EXPECT_EQ(opened, c.opened);
  }
}

// The host's refusal to open the file found is told as DOS tells it.
using DosPathsUnprivileged = testing_support::Unprivileged<DosPaths>;

TEST_F(DosPathsUnprivileged, OpenToReadTellsTheHostsRefusalAsADosError) {
  const auto cars = drives_.Drive('C') / "WINDOWS" / "cars.bmp";
  std::filesystem::permissions(cars, std::filesystem::perms::none);
  auto dos = drives_.Dos('C');
  EXPECT_EQ(DosFailure([&] { dos->OpenToRead("C:\\WINDOWS\\CARS.BMP"); }),
            "Permission denied @ C:\\WINDOWS\\CARS.BMP");
}

// A directory this user may pass through but not read: the file the walk
// found there opens all the same, no directory being read, where its DOS
// name alone leads nowhere.
TEST_F(DosPathsUnprivileged, OpenToReadWhereTheWalkFoundAFileReadsNoDirectory) {
  auto dos = drives_.Dos('C');
  dos->ChangeDirectory("\\WINDOWS");
  const auto found = dos->CurrentFoundDirectory();
  ASSERT_TRUE(found);
  const platform::FoundFile file{std::make_shared<const platform::FoundDirectory>(*found),
                                 "cars.bmp"};
  dos->ChangeDirectory("\\");
  std::filesystem::permissions(drives_.Drive('C') / "WINDOWS", std::filesystem::perms::owner_exec);
  EXPECT_TRUE(dos->OpenToRead("C:\\WINDOWS\\CARS.BMP", file));
  EXPECT_EQ(DosFailure([&] { dos->OpenToRead("C:\\WINDOWS\\CARS.BMP"); }),
            "Path/File access error @ C:\\WINDOWS\\CARS.BMP");
}

TEST(DosStart, DriveAndDirectoryFromHostWorkingDirectory) {
  TempDrives drives("C");
  const auto c = drives.Drive('C');
  drives.MakeDir('C', "WINDOWS/System");
  drives.MakeDir('C', "nested/inner");
  drives.MakeDir('C', "bad\xFF/sub");
  drives.MakeDir('C', "euro\xE2\x82\xAC");
  drives.MakeDir('C', "caf\xC3\xA9");
  drives.MakeDir('C', ".hidden");
  drives.MakeDir('C', "Z+V/inner");
  drives.MakeDir('C', "Zarvonel Files");
  // Nine levels: DOS is in the eighth at most (74 characters), never in
  // the ninth (83).
  const std::string eight =
      "LEVELAA1/LEVELAA2/LEVELAA3/LEVELAA4/LEVELAA5/LEVELAA6/LEVELAA7/LEVELAA8";
  drives.MakeDir('C', eight + "/LEVELAA9");
  std::filesystem::create_directory(drives.Root() / "CX");
  // D: lies inside C:, so a start below it is on D: (the longer match).
  const std::vector<platform::DriveMapping> table = {{'C', c}, {'D', c / "nested"}};
  struct Case {
    std::filesystem::path start;
    std::string current;
  };
  const std::vector<Case> cases = {
      {c, "C:\\"},
      {c / "WINDOWS" / "System", "C:\\WINDOWS\\SYSTEM"},
      {c / "WINDOWS" / "System" / "", "C:\\WINDOWS\\SYSTEM"},
      {c / "WINDOWS" / ".." / "WINDOWS", "C:\\WINDOWS"},
      {c / ".hidden", "C:\\HIDDEN~1"},
      {c / "Zarvonel Files", "C:\\ZARVON~1"},
      {c / "Z+V" / "inner", "C:\\"},  // a name the program refuses to open: C:'s root
      {c / "nested", "D:\\"},
      {c / "nested" / "inner", "D:\\INNER"},
      {c / "bad\xFF" / "sub", "C:\\BAD\xFF\\SUB"},  // a byte DOS takes in names
      {c / "euro\xE2\x82\xAC", "C:\\"},             // bytes DOS refuses: C:'s root
      {c / "caf\xC3\xA9", "C:\\"},
      {c / eight,
       "C:\\LEVELAA1\\LEVELAA2\\LEVELAA3\\LEVELAA4\\LEVELAA5\\LEVELAA6\\LEVELAA7\\LEVELAA8"},
      {c / eight / "LEVELAA9", "C:\\"},  // deeper than DOS can be: C:'s root
      {drives.Root() / "CX", "C:\\"},    // beside C:, not in it: the first drive
      {drives.Root(), "C:\\"},
  };
  for (const auto& cs : cases) {
    platform::DosFiles dos(table, cs.start);
    EXPECT_EQ(dos.CurrentDirectory(), cs.current) << cs.start;
  }
}

TEST(DosStart, StartDirectoryIsUsable) {
  TempDrives drives("C");
  drives.MakeFile('C', "Work/Deep/Pic.bmp");
  auto dos = drives.Dos('C', "Work/Deep");
  ASSERT_EQ(dos->CurrentDirectory(), "C:\\WORK\\DEEP");
  const auto found = dos->FindFirst("*.BMP", 39);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "PIC.BMP");
  dos->ChangeDirectory("..");
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\WORK");
}

TEST(DosDrives, VanishedDriveIsNotReady) {
  TempDrives drives("CD");
  drives.MakeFile('D', "SUB/FILE.TXT");
  auto dos = drives.Dos('C');
  std::filesystem::remove_all(drives.Drive('D'));
  dos->ChangeDrive("D");  // the media are not read
  EXPECT_EQ(DosFailure([&] { dos->ChangeDirectory("\\"); }), "Disk not ready @ D:\\");
  EXPECT_EQ(DosFailure([&] { dos->ChangeDirectory("SUB"); }), "Disk not ready @ D:\\SUB");
  EXPECT_EQ(DosFailure([&] { dos->FindFirst("*.*", 19); }), "Disk not ready @ D:\\");
  EXPECT_EQ(DosFailure([&] { dos->OpenBinary("D:\\NEW.TXT"); }), "Disk not ready @ D:\\NEW.TXT");
  EXPECT_EQ(DosFailure([&] { dos->DeleteFile("SUB\\FILE.TXT"); }),
            "Disk not ready @ D:\\SUB\\FILE.TXT");
  EXPECT_EQ(dos->CurrentDirectory(), "D:\\");
}

TEST(DosDrives, DriveVanishedDuringWalkIsNotReady) {
  TempDrives drives("C");
  drives.MakeDir('C', "A/B");
  // No listing of A read ahead before the drive goes.
  auto dos = drives.DosReadingInTurn();
  dos->ChangeDirectory("\\");
  dos->ChangeDirectory("A");
  std::filesystem::remove_all(drives.Drive('C'));
  EXPECT_EQ(DosFailure([&] { dos->FindFirst("*.*", 19); }), "Disk not ready @ C:\\A");
}

// The walk the image scan makes: enter, list, list again, each subdirectory, "..".
void Walk(platform::DosFiles& dos, const std::string& path, std::vector<std::string>& seen) {
  dos.ChangeDirectory(path);
  const auto here = dos.CurrentDirectory();
  std::vector<std::string> subdirectories;
  for (auto entry = dos.FindFirst("*.*", 19); entry; entry = dos.FindNext()) {
    if ((entry->attribute & platform::kAttrDirectory) != 0 && entry->name.front() != '.') {
      subdirectories.emplace_back(entry->name);
    }
  }
  for (auto entry = dos.FindFirst("*.BMP", 39); entry; entry = dos.FindNext()) {
    seen.push_back(here + (here.back() == '\\' ? "" : "\\") + std::string(entry->name));
  }
  for (const auto& subdirectory : subdirectories) {
    Walk(dos, subdirectory, seen);
    dos.ChangeDirectory("..");
  }
}

TEST(DosWalk, WalkSeesTheWholeTreeAndEndsAtRoot) {
  TempDrives drives("C");
  drives.MakeFile('C', "ARCHES.BMP");
  drives.MakeFile('C', "windows/cars.bmp");
  drives.MakeFile('C', "windows/Tiles.Bmp");
  drives.MakeFile('C', "windows/system/LOGO.BMP");
  drives.MakeFile('C', "GAMES/SHOT.BMP");
  // The deepest image DOS reaches has a whole path of 81 characters; the
  // one below it is not shown.
  std::string deep = "DEEP";
  for (int level = 0; level < 31; ++level) {
    deep += "/L";
  }
  drives.MakeFile('C', deep + "/BOTTOMS.BMP");
  drives.MakeFile('C', deep + "/L/L/L/BELOW.BMP");
  drives.MakeFile('C', "DEEP/L/SIDE/SIDE.BMP");
  auto dos = drives.Dos('C', "windows");
  std::vector<std::string> seen;
  Walk(*dos, "\\", seen);
  std::string bottom = "C:\\DEEP";
  for (int level = 0; level < 31; ++level) {
    bottom += "\\L";
  }
  ASSERT_EQ(bottom.size() + std::string_view("\\BOTTOMS.BMP").size(), 81u);
  const std::vector<std::string> expected = {
      "C:\\ARCHES.BMP",
      bottom + "\\BOTTOMS.BMP",
      "C:\\DEEP\\L\\SIDE\\SIDE.BMP",
      "C:\\GAMES\\SHOT.BMP",
      "C:\\WINDOWS\\CARS.BMP",
      "C:\\WINDOWS\\TILES.BMP",
      "C:\\WINDOWS\\SYSTEM\\LOGO.BMP",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\");
}

// Makes count directories named name, each inside the one before, under
// parent, with BOTTOM.BMP in each. Each is made relative to the one before,
// as the whole path may be longer than the host takes at once.
void MakeNestedDirectories(const std::filesystem::path& parent, const std::string& name,
                           int count) {
  int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < count; ++level) {
    ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
    close(openat(fd, "BOTTOM.BMP", O_WRONLY | O_CREAT, 0644));
  }
  close(fd);
}

// A host tree of 16,000 bytes' depth is walked as deep as DOS reaches:
// seven levels of aliases and BOTTOM.BMP keep to 81 characters.
TEST(DosWalk, WalksAHostPathLongerThanTheHostTakesAtOnceAsFarAsDosReaches) {
  TempDrives drives("C");
  const std::string name(200, 'N');
  constexpr int kLevels = 80;
  MakeNestedDirectories(drives.Drive('C'), name, kLevels);
  auto dos = drives.Dos('C');
  std::vector<std::string> seen;
  Walk(*dos, "\\", seen);
  std::vector<std::string> expected;
  std::string directory = "C:";
  for (int level = 0; level < 7; ++level) {
    directory += "\\NNNNNN~1";  // the alias DOS shows for the long name
    expected.push_back(directory + "\\BOTTOM.BMP");
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\");
}

TEST(DosWalk, PseudoFileSystemMountIsSystem) {
  if (!std::filesystem::exists("/proc/self")) {
    GTEST_SKIP() << "no /proc here";
  }
  platform::DosFiles dos({{'C', "/"}}, "/");
  std::optional<int> procAttribute;
  for (auto entry = dos.FindFirst("*.*", 22); entry; entry = dos.FindNext()) {
    if (entry->name == "PROC") {
      procAttribute = entry->attribute;
    }
  }
  EXPECT_EQ(procAttribute, platform::kAttrDirectory | platform::kAttrSystem);
  for (auto entry = dos.FindFirst("*.*", 19); entry; entry = dos.FindNext()) {
    EXPECT_NE(entry->name, "PROC");
  }
}

}  // namespace

// Whole runs in which the output files cannot be written as asked: full
// disks, file-size limits, read-only files and directories, odd names. The
// files afterwards are compared, all of them, with the files before.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/doserror.h"
#include "tests/disklimits.h"
#include "tests/tempdrives.h"
#include "tests/unprivileged.h"
#include "tests/wholerun.h"
#include "zvsetbmp/program/errortraps.h"

namespace {

using std::filesystem::perms;
using testing_support::Changes;
using testing_support::kBatch;
using testing_support::kCompleted;
using testing_support::kEnterKey;
using testing_support::kPathNotFound;
using testing_support::kPicks;
using testing_support::TempDrives;

const std::string kOldPicks = "C:\\OLD\\TILES.BMP\r\n";
const std::string kOldBatch = "@OLD\r\n";

struct Case {
  std::string name;
  std::function<void(const TempDrives&)> setUp;
  std::vector<std::string> keys;  // from the save requester on
  Changes changes;
  std::string report;           // the report that ends the run; none: a planned end
  std::string lastScreen = {};  // a text the last screen shows after a planned end
  std::string startDir = "ZARVONEL";
  rlim_t sizeLimit = RLIM_INFINITY;         // no file may grow past it
  std::string fullDisk = {};                // a host directory that is a disk with no room left
  std::map<std::string, perms> modes = {};  // permission bits afterwards
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::string CaseName(const testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// Whole runs from the usual start (all three images kept) that end in each
// case's way; the files afterwards are the files before with exactly the
// expected changes.
class SafeWrites : public testing_support::WholeRun, public testing::WithParamInterface<Case> {
 protected:
  // The failure report that ended the run, or "" after a planned end.
  std::string RunToItsEnd(const Case& c) {
    std::optional<testing_support::FileSizeLimit> limit;
    if (c.sizeLimit != RLIM_INFINITY) {
      limit.emplace(c.sizeLimit);
    }
    try {
      EXPECT_EQ(Run('C', c.startDir), 0);
    } catch (const platform::DosError& error) {
      return zvsetbmp::FailureReport(error);
    }
    return {};
  }

  void Check() {
    const Case& c = GetParam();
    std::optional<testing_support::SmallDisk> disk;
    if (!c.fullDisk.empty()) {
      disk.emplace(drives.Root() / c.fullDisk);
      if (!disk->Mounted()) {
        GTEST_SKIP() << "a small disk of its own takes root to mount";
      }
    }
    c.setUp(drives);
    if (disk) {
      disk->Fill("FILLER");
    }
    const auto before = Files();
    Type({"x", kEnterKey, kEnterKey});
    Type(c.keys);

    EXPECT_EQ(RunToItsEnd(c), c.report);
    EXPECT_EQ(screen.keys.Left(), 0u);
    EXPECT_EQ(Files(), testing_support::Apply(before, c.changes));
    if (!c.lastScreen.empty()) {
      EXPECT_TRUE(Shows(c.lastScreen)) << c.lastScreen;
    }
    for (const auto& [path, mode] : c.modes) {
      EXPECT_EQ(std::filesystem::status(drives.Root() / path).permissions(), mode) << path;
    }
  }
};

void OldPicks(const TempDrives& d) {
  d.MakeFile('C', "ZARVONEL/WALPAPER.DAT", kOldPicks);
}
void OldBatch(const TempDrives& d) {
  d.MakeFile('C', "DOS/ZV.BAT", kOldBatch);
}
void NoOldFiles(const TempDrives&) {}
void ReadOnly(const TempDrives& d, const std::string& path) {
  std::filesystem::permissions(d.Root() / path, perms::owner_read | perms::group_read);
}

// Line 1 of the batch file for these three names.
std::string BatchFile(const std::string& randomiser, const std::string& picks,
                      const std::string& windows) {
  return "@" + randomiser + "\\ZARVONEL -R" + picks + " -P" + windows + "\r\n@WIN\r\n";
}

// The batch step with every default, its file replaced after Y.
const std::vector<std::string> kReplaceBoth = {kEnterKey, "Y",       "Y",       kEnterKey,
                                               "Y",       kEnterKey, kEnterKey, "x"};

const std::vector<Case> kCases = {
    {"ReplacedFilesKeepTheirPermissions",
     [](const TempDrives& d) {
       OldPicks(d);
       OldBatch(d);
       std::filesystem::permissions(d.Root() / "C/ZARVONEL/WALPAPER.DAT",
                                    perms::owner_read | perms::owner_write);
       std::filesystem::permissions(d.Root() / "C/DOS/ZV.BAT",
                                    perms::owner_all | perms::group_read | perms::others_read);
     },
     kReplaceBoth,
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks},
      {"C/DOS/ZV.BAT", kBatch},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     "",
     kCompleted,
     "ZARVONEL",
     RLIM_INFINITY,
     {},
     {{"C/ZARVONEL/WALPAPER.DAT", perms::owner_read | perms::owner_write},
      {"C/DOS/ZV.BAT", perms::owner_all | perms::group_read | perms::others_read}}},
    {"SizeLimitWhileReplacingThePicks",
     OldPicks,
     {kEnterKey, "Y"},
     {},
     "zvsetbmp: Disk full: C:\\ZARVONEL\\WALPAPER.DAT",
     "",
     "ZARVONEL",
     16},
    {"SizeLimitWhileReplacingTheBatchFile",
     OldBatch,
     {kEnterKey, "Y", kEnterKey, "Y", kEnterKey, kEnterKey},
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks}, {"C/ZARVONEL/PATHFIND.TST", ""}},
     "zvsetbmp: Disk full: C:\\DOS\\ZV.BAT",
     "",
     "ZARVONEL",
     64},
    // A new file is not left half written; the batch file stays as its
    // existence test made it, empty.
    {"SizeLimitWhileWritingNewPicks",
     NoOldFiles,
     {kEnterKey},
     {},
     "zvsetbmp: Disk full: C:\\ZARVONEL\\WALPAPER.DAT",
     "",
     "ZARVONEL",
     16},
    {"SizeLimitWhileWritingANewBatchFile",
     NoOldFiles,
     {kEnterKey, "Y", kEnterKey, kEnterKey, kEnterKey},
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks}, {"C/DOS/ZV.BAT", ""}, {"C/ZARVONEL/PATHFIND.TST", ""}},
     "zvsetbmp: Disk full: C:\\DOS\\ZV.BAT",
     "",
     "ZARVONEL",
     64},
    {"FullDiskWhileReplacingThePicks",
     OldPicks,
     {kEnterKey, "Y"},
     {},
     "zvsetbmp: Disk full: C:\\ZARVONEL\\WALPAPER.DAT",
     "",
     "ZARVONEL",
     RLIM_INFINITY,
     "C/ZARVONEL"},
    {"FullDiskWhileReplacingTheBatchFile",
     OldBatch,
     {kEnterKey, "Y", kEnterKey, "Y", kEnterKey, kEnterKey},
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks}, {"C/ZARVONEL/PATHFIND.TST", ""}},
     "zvsetbmp: Disk full: C:\\DOS\\ZV.BAT",
     "",
     "ZARVONEL",
     RLIM_INFINITY,
     "C/DOS"},
    // A name whose last part is empty names no file.
    {"PicksNameEndsInABackslash", NoOldFiles, {"=C:\\NEWNAME\\", "N"}, {}, "", kPathNotFound},
    {"BatchNameEndsInABackslash",
     NoOldFiles,
     {kEnterKey, "Y", "=C:\\BATDIR\\", "N"},
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks}},
     "",
     kPathNotFound},
    {"BatchNameIsADriveAlone",
     NoOldFiles,
     {kEnterKey, "Y", "=D:", "N"},
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks}},
     "",
     kPathNotFound},
    // Names typed relative to the current directories go into the batch
    // file whole, so that it runs from anywhere.
    {"RelativeNamesInTheBatchFile",
     NoOldFiles,
     {"=PICKS.DAT", "Y", kEnterKey, "=..\\WINDOWS", "=.", "x"},
     {{"C/ZARVONEL/PICKS.DAT", kPicks},
      {"C/DOS/ZV.BAT", BatchFile("C:\\ZARVONEL", "C:\\ZARVONEL\\PICKS.DAT", "C:\\WINDOWS")},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     "",
     kCompleted},
    {"NamesWithoutDirectoryOrRootInTheBatchFile",
     NoOldFiles,
     {"=D:PICKS.DAT", "Y", kEnterKey, "=\\WINDOWS", "=C:..\\ZARVONEL\\.", "x"},
     {{"D/PICKS.DAT", kPicks},
      {"C/DOS/ZV.BAT", BatchFile("C:\\ZARVONEL", "D:\\PICKS.DAT", "C:\\WINDOWS")},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     "",
     kCompleted},
    // DOS reads a lone "%" in a batch file as the start of a variable's name;
    // "%%" is the sign itself.
    {"PercentSignsInTheBatchFile",
     [](const TempDrives& d) { d.MakeDir('C', "100%"); },
     {"=C:\\100%\\PICKS.DAT", "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     {{"C/100%/PICKS.DAT", kPicks},
      {"C/DOS/ZV.BAT", BatchFile("C:\\ZARVONEL", "C:\\100%%\\PICKS.DAT", "C:\\WINDOWS")},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     "",
     kCompleted},
};

TEST_P(SafeWrites, OnlyWholeFilesOrNoneAtAll) {
  Check();
}

INSTANTIATE_TEST_SUITE_P(Runs, SafeWrites, testing::ValuesIn(kCases), CaseName);

const std::vector<Case> kPermissionCases = {
    {"ReadOnlyPicksAreNotReplaced",
     [](const TempDrives& d) {
       OldPicks(d);
       ReadOnly(d, "C/ZARVONEL/WALPAPER.DAT");
     },
     {kEnterKey, "Y"},
     {},
     "zvsetbmp: Path/File access error: C:\\ZARVONEL\\WALPAPER.DAT"},
    {"ReadOnlyBatchFileIsNotReplaced",
     [](const TempDrives& d) {
       OldBatch(d);
       ReadOnly(d, "C/DOS/ZV.BAT");
     },
     {kEnterKey, "Y", kEnterKey, "Y"},
     {{"C/ZARVONEL/WALPAPER.DAT", kPicks}},
     "zvsetbmp: Path/File access error: C:\\DOS\\ZV.BAT"},
    // No ZARVONEL.EXE can be looked for by making it: the randomiser is
    // taken to be elsewhere.
    {"ReadOnlyStartDirectory",
     [](const TempDrives& d) {
       d.MakeDir('C', "RODIR");
       std::filesystem::permissions(d.Root() / "C/RODIR", perms::owner_read | perms::owner_exec);
     },
     {"=C:\\PICKS.DAT", "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     {{"C/PICKS.DAT", kPicks},
      {"C/DOS/ZV.BAT", BatchFile("C:\\ZARVONEL", "C:\\PICKS.DAT", "C:\\WINDOWS")},
      {"C/ZARVONEL/PATHFIND.TST", ""}},
     "",
     kCompleted,
     "RODIR"},
};

using SafeWritesUnprivileged = testing_support::Unprivileged<SafeWrites>;

TEST_P(SafeWritesUnprivileged, OnlyWholeFilesOrNoneAtAll) {
  Check();
}

INSTANTIATE_TEST_SUITE_P(Runs, SafeWritesUnprivileged, testing::ValuesIn(kPermissionCases),
                         CaseName);

}  // namespace

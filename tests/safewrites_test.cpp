// Whole runs in which the output files cannot be written as asked: full
// disks, file-size limits, read-only files and directories, odd names. The
// files afterwards are compared, all of them, with the files before.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/doserror.h"
#include "tests/anotheruser.h"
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
  int inodes = 0;  // with fullDisk: the disk has room but no file left to make
  // What else must hold of the files afterwards.
  std::function<void(const TempDrives&)> afterwards = {};
  // Keys of a second run afterwards, which must end with every file as the
  // first left it.
  std::vector<std::string> nextRun = {};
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
      disk.emplace(drives.Root() / c.fullDisk, c.inodes);
      if (!disk->Mounted()) {
        GTEST_SKIP() << "a small disk of its own takes root to mount";
      }
    }
    c.setUp(drives);
    if (disk && c.inodes > 0) {
      disk->UseUpInodes();
    } else if (disk) {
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
    if (c.afterwards) {
      c.afterwards(drives);
    }
    if (!c.nextRun.empty()) {
      const auto after = Files();
      Type(c.nextRun);
      EXPECT_EQ(RunToItsEnd(c), "");
      EXPECT_EQ(Files(), after);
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

// The picks replaced, then no batch file.
const std::vector<std::string> kReplacePicksOnly = {kEnterKey, "Y", "N"};

std::filesystem::path Host(const TempDrives& d, const std::string& path) {
  return d.Root() / path;
}

// What getfacl shows of a file's ACL, its owner's names as numbers.
std::string AclOf(const std::filesystem::path& path) {
  const std::string command =
      "getfacl --omit-header --absolute-names --numeric '" + path.string() + "' 2>&1";
  std::string shown;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
      shown += buffer;
    }
    pclose(pipe);
  }
  return shown;
}

std::string AttributeOf(const std::filesystem::path& path, const char* name) {
  char value[64];
  const auto size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("none") : std::string(value, static_cast<std::size_t>(size));
}

// The snapshots hold no links: what a link leads to is its target's.
void LinkTo(const TempDrives& d, const std::string& link, const std::filesystem::path& target) {
  std::filesystem::create_symlink(target, Host(d, link));
}

void ExpectLink(const TempDrives& d, const std::string& link, const std::filesystem::path& target) {
  EXPECT_TRUE(std::filesystem::is_symlink(Host(d, link))) << link;
  EXPECT_EQ(std::filesystem::read_symlink(Host(d, link)), target) << link;
}

// A 0640 file whose ACL also lets the user nobody write it: the mask, which
// the group's bits show, is rw; the group itself may only read.
const std::string kAcl = "user::rw-\nuser:65534:rw-\ngroup::r--\nmask::rw-\nother::---\n\n";

struct stat ownerBefore {};

const std::vector<Case> kLinkAndMetadataCases = {
    {.name = "NoInodeLeftWhileReplacingThePicks",
     .setUp = OldPicks,
     .keys = {kEnterKey, "Y"},
     .changes = {},
     .report = "zvsetbmp: Disk full: C:\\ZARVONEL\\WALPAPER.DAT",
     .fullDisk = "C/ZARVONEL",
     .inodes = 16,
     .nextRun = {"x", kEnterKey, testing_support::kEscKey, testing_support::kEscKey}},
    {.name = "NoInodeLeftWhileReplacingTheBatchFile",
     .setUp = OldBatch,
     .keys = {kEnterKey, "Y", kEnterKey, "Y", kEnterKey, kEnterKey},
     .changes = {{"C/ZARVONEL/WALPAPER.DAT", kPicks}, {"C/ZARVONEL/PATHFIND.TST", ""}},
     .report = "zvsetbmp: Disk full: C:\\DOS\\ZV.BAT",
     .fullDisk = "C/DOS",
     .inodes = 16},
    // Making the new file is the open's own failure, which DOS reports alike.
    {.name = "NoInodeLeftForNewPicks",
     .setUp = NoOldFiles,
     .keys = {kEnterKey, "N"},
     .changes = {},
     .report = "",
     .lastScreen = kPathNotFound,
     .fullDisk = "C/ZARVONEL",
     .inodes = 16},
    {.name = "LinkedFilesAreWrittenThroughTheirLinks",
     .setUp =
         [](const TempDrives& d) {
           d.MakeFile('C', "DATA/PICKS.DAT", kOldPicks);
           d.MakeFile('C', "DATA/ZV.BAT", kOldBatch);
           LinkTo(d, "C/ZARVONEL/WALPAPER.DAT", "../DATA/PICKS.DAT");
           LinkTo(d, "C/DOS/ZV.BAT", d.Drive('C') / "DATA/ZV.BAT");
         },
     .keys = kReplaceBoth,
     .changes = {{"C/DATA/PICKS.DAT", kPicks},
                 {"C/DATA/ZV.BAT", kBatch},
                 {"C/ZARVONEL/PATHFIND.TST", ""}},
     .report = "",
     .lastScreen = kCompleted,
     .afterwards =
         [](const TempDrives& d) {
           ExpectLink(d, "C/ZARVONEL/WALPAPER.DAT", "../DATA/PICKS.DAT");
           ExpectLink(d, "C/DOS/ZV.BAT", d.Drive('C') / "DATA/ZV.BAT");
         }},
    {.name = "DanglingLinksHaveTheirTargetsMade",
     .setUp =
         [](const TempDrives& d) {
           d.MakeDir('C', "DATA");
           LinkTo(d, "C/ZARVONEL/WALPAPER.DAT", "../DATA/NEW.DAT");
           LinkTo(d, "C/DOS/ZV.BAT", "../DATA/NEW.BAT");
         },
     .keys = {kEnterKey, "Y", kEnterKey, kEnterKey, kEnterKey, "x"},
     .changes = {{"C/DATA/NEW.DAT", kPicks},
                 {"C/DATA/NEW.BAT", kBatch},
                 {"C/ZARVONEL/PATHFIND.TST", ""}},
     .report = "",
     .lastScreen = kCompleted,
     .afterwards =
         [](const TempDrives& d) {
           ExpectLink(d, "C/ZARVONEL/WALPAPER.DAT", "../DATA/NEW.DAT");
           ExpectLink(d, "C/DOS/ZV.BAT", "../DATA/NEW.BAT");
         }},
    // Off the drive, DOS sees nothing it could open.
    {.name = "LinksOffTheDriveAreNotFollowed",
     .setUp =
         [](const TempDrives& d) {
           std::ofstream(d.Root() / "OUTSIDE.DAT", std::ios::binary) << kOldPicks;
           LinkTo(d, "C/ZARVONEL/WALPAPER.DAT", "../../OUTSIDE.DAT");
           LinkTo(d, "C/DOS/ZV.BAT", d.Root() / "OUTSIDE.DAT");
         },
     .keys = {kEnterKey, "Y", kEnterKey, "N"},
     .changes = {},
     .report = "",
     .lastScreen = kPathNotFound,
     .afterwards =
         [](const TempDrives& d) {
           ExpectLink(d, "C/ZARVONEL/WALPAPER.DAT", "../../OUTSIDE.DAT");
         }},
    {.name = "HardLinkedPicksKeepTheirLinks",
     .setUp =
         [](const TempDrives& d) {
           OldPicks(d);
           d.MakeDir('C', "DATA");
           std::filesystem::create_hard_link(Host(d, "C/ZARVONEL/WALPAPER.DAT"),
                                             Host(d, "C/DATA/COPY.DAT"));
         },
     .keys = kReplacePicksOnly,
     .changes = {{"C/ZARVONEL/WALPAPER.DAT", kPicks}, {"C/DATA/COPY.DAT", kPicks}},
     .report = "",
     .afterwards =
         [](const TempDrives& d) {
           EXPECT_TRUE(std::filesystem::equivalent(Host(d, "C/ZARVONEL/WALPAPER.DAT"),
                                                   Host(d, "C/DATA/COPY.DAT")));
           EXPECT_EQ(std::filesystem::hard_link_count(Host(d, "C/DATA/COPY.DAT")), 2u);
         }},
    // Written in place, the old content is put back whole, under both names.
    {.name = "SizeLimitWhileReplacingHardLinkedPicks",
     .setUp =
         [](const TempDrives& d) {
           OldPicks(d);
           d.MakeDir('C', "DATA");
           std::filesystem::create_hard_link(Host(d, "C/ZARVONEL/WALPAPER.DAT"),
                                             Host(d, "C/DATA/COPY.DAT"));
         },
     .keys = {kEnterKey, "Y"},
     .changes = {},
     .report = "zvsetbmp: Disk full: C:\\ZARVONEL\\WALPAPER.DAT",
     .sizeLimit = 16,
     .afterwards =
         [](const TempDrives& d) {
           EXPECT_EQ(std::filesystem::hard_link_count(Host(d, "C/DATA/COPY.DAT")), 2u);
         }},
    {.name = "AclAndExtendedAttributesAreKept",
     .setUp =
         [](const TempDrives& d) {
           OldPicks(d);
           const auto picks = Host(d, "C/ZARVONEL/WALPAPER.DAT");
           std::filesystem::permissions(picks,
                                        perms::owner_read | perms::owner_write | perms::group_read);
           ASSERT_EQ(std::system(("setfacl -m u:65534:rw '" + picks.string() + "'").c_str()), 0)
               << "setfacl, of Debian's acl, sets the ACL";
           ASSERT_EQ(AclOf(picks), kAcl);
           ASSERT_EQ(setxattr(picks.c_str(), "user.zv.origin", "camera", 6, 0), 0);
         },
     .keys = kReplacePicksOnly,
     .changes = {{"C/ZARVONEL/WALPAPER.DAT", kPicks}},
     .report = "",
     .afterwards =
         [](const TempDrives& d) {
           const auto picks = Host(d, "C/ZARVONEL/WALPAPER.DAT");
           EXPECT_EQ(AclOf(picks), kAcl);
           EXPECT_EQ(AttributeOf(picks, "user.zv.origin"), "camera");
         }},
    // As root, who may give a file away; otherwise the file keeps its own.
    {.name = "OwnerAndGroupAreKept",
     .setUp =
         [](const TempDrives& d) {
           OldPicks(d);
           const auto picks = Host(d, "C/ZARVONEL/WALPAPER.DAT");
           (void)chown(picks.c_str(), 1234, 4321);
           ASSERT_EQ(stat(picks.c_str(), &ownerBefore), 0);
         },
     .keys = kReplacePicksOnly,
     .changes = {{"C/ZARVONEL/WALPAPER.DAT", kPicks}},
     .report = "",
     .afterwards =
         [](const TempDrives& d) {
           struct stat after {};
           ASSERT_EQ(stat(Host(d, "C/ZARVONEL/WALPAPER.DAT").c_str(), &after), 0);
           EXPECT_EQ(after.st_uid, ownerBefore.st_uid);
           EXPECT_EQ(after.st_gid, ownerBefore.st_gid);
           EXPECT_EQ(after.st_mode, ownerBefore.st_mode);
         }},
};

INSTANTIATE_TEST_SUITE_P(LinksAndMetadata, SafeWrites, testing::ValuesIn(kLinkAndMetadataCases),
                         CaseName);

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
    // DOS has no directory it may not write in: a file this user may write
    // is written in place there.
    {.name = "WritableFilesInDirectoriesThatAreNot",
     .setUp =
         [](const TempDrives& d) {
           OldPicks(d);
           OldBatch(d);
           for (const auto* directory : {"C/ZARVONEL", "C/DOS"}) {
             ReadOnly(d, directory);
             std::filesystem::permissions(Host(d, directory), perms::owner_exec,
                                          std::filesystem::perm_options::add);
           }
         },
     .keys = {kEnterKey, "Y", "Y", kEnterKey, "Y", kEnterKey, "=C:\\ART", "x"},
     .changes = {{"C/ZARVONEL/WALPAPER.DAT", kPicks},
                 {"C/DOS/ZV.BAT",
                  BatchFile("C:\\ART", "C:\\ZARVONEL\\WALPAPER.DAT", "C:\\WINDOWS")},
                 {"C/ART/PATHFIND.TST", ""}},
     .report = "",
     .lastScreen = kCompleted,
     .afterwards =
         [](const TempDrives& d) {
           for (const auto* directory : {"C/ZARVONEL", "C/DOS"}) {
             std::filesystem::permissions(Host(d, directory), perms::owner_all);
           }
         }},
};

using SafeWritesUnprivileged = testing_support::Unprivileged<SafeWrites>;

TEST_P(SafeWritesUnprivileged, OnlyWholeFilesOrNoneAtAll) {
  Check();
}

INSTANTIATE_TEST_SUITE_P(Runs, SafeWritesUnprivileged, testing::ValuesIn(kPermissionCases),
                         CaseName);

// Runs as the user nobody, a member of the group kShared too, over files
// that root set up: nobody owns the drives but not the batch file.
class SafeWritesAsAnotherUser : public SafeWrites {};

constexpr gid_t kShared = 4321;
constexpr uid_t kOtherUser = 1234;

void ExpectOwner(const TempDrives& d, const std::string& path, uid_t user, gid_t group,
                 mode_t mode) {
  struct stat info {};
  ASSERT_EQ(lstat(Host(d, path).c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << path;
  EXPECT_EQ(info.st_uid, user) << path;
  EXPECT_EQ(info.st_gid, group) << path;
  EXPECT_EQ(info.st_mode & 07777, mode) << path;
}

void GiveBatchFile(const TempDrives& d, uid_t user, gid_t group, mode_t directoryMode) {
  OldBatch(d);
  ASSERT_EQ(chown(Host(d, "C/DOS").c_str(), 0, group), 0);
  ASSERT_EQ(chmod(Host(d, "C/DOS").c_str(), directoryMode), 0);
  ASSERT_EQ(chown(Host(d, "C/DOS/ZV.BAT").c_str(), user, group), 0);
  ASSERT_EQ(chmod(Host(d, "C/DOS/ZV.BAT").c_str(), user == 0 ? 0664 : 0666), 0);
}

const std::vector<Case> kAnotherUserCases = {
    // Replaced by a new file, it would be nobody's and of nobody's group,
    // and the group's other members could no longer write it.
    {.name = "GroupWritableFileOfAnotherUser",
     .setUp = [](const TempDrives& d) { GiveBatchFile(d, 0, kShared, 0775); },
     .keys = kReplaceBoth,
     .changes = {{"C/ZARVONEL/WALPAPER.DAT", kPicks},
                 {"C/DOS/ZV.BAT", kBatch},
                 {"C/ZARVONEL/PATHFIND.TST", ""}},
     .report = "",
     .afterwards = [](const TempDrives& d) { ExpectOwner(d, "C/DOS/ZV.BAT", 0, kShared, 0664); }},
    // The sticky directory lets nobody write the file but not replace it.
    {.name = "AnotherUsersFileInAStickyDirectory",
     .setUp = [](const TempDrives& d) { GiveBatchFile(d, kOtherUser, kOtherUser, 01777); },
     .keys = kReplaceBoth,
     .changes = {{"C/ZARVONEL/WALPAPER.DAT", kPicks},
                 {"C/DOS/ZV.BAT", kBatch},
                 {"C/ZARVONEL/PATHFIND.TST", ""}},
     .report = "",
     .afterwards =
         [](const TempDrives& d) { ExpectOwner(d, "C/DOS/ZV.BAT", kOtherUser, kOtherUser, 0666); }},
};

TEST_P(SafeWritesAsAnotherUser, OnlyWholeFilesOrNoneAtAll) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root may run as another user";
  }
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  std::filesystem::permissions(drives.Root(), perms::owner_all | perms::group_read |
                                                  perms::group_exec | perms::others_read |
                                                  perms::others_exec);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(drives.Root())) {
    ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  const Case& c = GetParam();
  c.setUp(drives);
  const auto before = Files();
  Type({"x", kEnterKey, kEnterKey});
  Type(c.keys);

  EXPECT_EQ(testing_support::AsAnotherUser(nobody->pw_uid, nobody->pw_gid, {kShared},
                                           [&]() -> std::string {
                                             try {
                                               const int status = Run('C', c.startDir);
                                               return status == 0
                                                          ? ""
                                                          : "exit status " + std::to_string(status);
                                             } catch (const platform::DosError& error) {
                                               return zvsetbmp::FailureReport(error);
                                             }
                                           }),
            c.report);
  EXPECT_EQ(Files(), testing_support::Apply(before, c.changes));
  c.afterwards(drives);
}

INSTANTIATE_TEST_SUITE_P(Runs, SafeWritesAsAnotherUser, testing::ValuesIn(kAnotherUserCases),
                         CaseName);

}  // namespace

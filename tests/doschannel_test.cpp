#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/drives/dosfiles.h"
#include "tests/disklimits.h"
#include "tests/doscheck.h"
#include "tests/tempdrives.h"
#include "tests/unprivileged.h"

namespace {

using testing_support::DosFailure;
using testing_support::TempDrives;

class DosChannel : public ::testing::Test {
 protected:
  DosChannel() : drives_("CD") {
    drives_.MakeDir('C', "DOS");
    drives_.MakeFile('C', "DOS/Old.Dat", "abcdef");
    dos_ = drives_.Dos('C');
  }
  std::filesystem::path Host(const std::string& relative) const {
    return drives_.Drive('C') / relative;
  }
  TempDrives drives_;
  std::unique_ptr<platform::DosFiles> dos_;
};

TEST_F(DosChannel, CreatesWritesAndDeletes) {
  dos_->OpenBinary("C:\\DOS\\New.Bat");
  EXPECT_EQ(dos_->FileLength(), 0u);
  dos_->WriteBytes("@WIN\r\n");
  dos_->WriteBytes("");
  EXPECT_EQ(dos_->FileLength(), 6u);
  dos_->CloseFile();
  dos_->CloseFile();                                             // nothing open: nothing happens
  EXPECT_EQ(TempDrives::Read(Host("DOS/NEW.BAT")), "@WIN\r\n");  // created as DOS names it
  dos_->DeleteFile("\\dos\\new.bat");
  EXPECT_EQ(DosFailure([&] { dos_->DeleteFile("\\DOS\\NEW.BAT"); }),
            "File not found @ C:\\DOS\\NEW.BAT");
  EXPECT_EQ(dos_->FindFirst("\\DOS\\NEW.BAT", 0), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(Host("DOS/NEW.BAT")));
  dos_->OpenBinary("C:\\DOS\\Longer Name.Text");  // blanks dropped, cut to 8 and 3
  dos_->CloseFile();
  EXPECT_TRUE(std::filesystem::exists(Host("DOS/LONGERNA.TEX")));
  dos_->DeleteFile("C:\\DOS\\LONGERNA.TEX");  // an empty file goes at once
  EXPECT_FALSE(std::filesystem::exists(Host("DOS/LONGERNA.TEX")));
}

// The host files in directory, by name, with their content.
std::map<std::string, std::string> Listing(const std::filesystem::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    files[entry.path().filename().string()] = TempDrives::Read(entry.path());
  }
  return files;
}

// The listing without the temporary a file is being written to (it has a
// hidden name of ours where the file system has no unnamed files).
std::map<std::string, std::string> WithoutTemporary(std::map<std::string, std::string> files) {
  std::erase_if(files, [](const auto& file) { return file.first.starts_with(".zvsetbmp-"); });
  return files;
}

// A file with content that is deleted and opened again is written under
// another name and takes the old one, with its permission bits, only when
// closed; a deleted file that is not opened again stays on the host.
TEST_F(DosChannel, DeletedFileIsReplacedWhole) {
  std::filesystem::permissions(Host("DOS/Old.Dat"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write |
                                                        std::filesystem::perms::group_read);
  dos_->DeleteFile("\\DOS\\OLD.DAT");
  EXPECT_EQ(DosFailure([&] { dos_->DeleteFile("\\DOS\\OLD.DAT"); }),
            "File not found @ C:\\DOS\\OLD.DAT");
  dos_->OpenBinary("\\DOS\\OLD.DAT");
  EXPECT_EQ(dos_->FileLength(), 0u);
  dos_->WriteBytes("new");
  EXPECT_EQ(WithoutTemporary(Listing(Host("DOS"))),
            (std::map<std::string, std::string>{{"Old.Dat", "abcdef"}}));
  dos_->CloseFile();
  EXPECT_EQ(Listing(Host("DOS")), (std::map<std::string, std::string>{{"Old.Dat", "new"}}));
  EXPECT_EQ(std::filesystem::status(Host("DOS/Old.Dat")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);

  dos_->DeleteFile("\\DOS\\OLD.DAT");
  dos_.reset();
  EXPECT_EQ(Listing(Host("DOS")), (std::map<std::string, std::string>{{"Old.Dat", "new"}}));
}

// A new file is there, empty, as soon as it is opened, as DOS makes it; its
// content reaches it whole at the close, never a line at a time.
TEST_F(DosChannel, NewFileTakesItsContentWholeAtTheClose) {
  dos_->OpenBinary("C:\\DOS\\ZV.BAT");
  dos_->WriteBytes("@C:\\ZARVONEL\\ZARVONEL -RC:\\WALPAPER.DAT -PC:\\WINDOWS\r\n");
  EXPECT_EQ(WithoutTemporary(Listing(Host("DOS"))),
            (std::map<std::string, std::string>{{"Old.Dat", "abcdef"}, {"ZV.BAT", ""}}));
  dos_->WriteBytes("@WIN\r\n");
  dos_->CloseFile();

  EXPECT_EQ(
      Listing(Host("DOS")),
      (std::map<std::string, std::string>{
          {"Old.Dat", "abcdef"},
          {"ZV.BAT", "@C:\\ZARVONEL\\ZARVONEL -RC:\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n"}}));
}

// Two runs writing one new file at once, a line at a time each: the file
// holds the whole list of the one that closed it last, never a mix.
TEST_F(DosChannel, TwoWritersOfOneNewFileLeaveOneWholeList) {
  const std::vector<std::string> lines[] = {{"A1\r\n", "A2\r\n", "A3\r\n"}, {"B1\r\n", "B2\r\n"}};
  for (const int closedFirst : {0, 1}) {
    std::unique_ptr<platform::DosFiles> writers[] = {drives_.Dos('C'), drives_.Dos('C')};
    for (auto& writer : writers) {
      writer->OpenBinary("C:\\DOS\\PICKS.DAT");
      EXPECT_EQ(writer->FileLength(), 0u);
    }
    for (std::size_t line = 0; line < 3; ++line) {
      for (int w : {0, 1}) {
        if (line < lines[w].size()) {
          writers[w]->WriteBytes(lines[w][line]);
        }
      }
    }
    writers[closedFirst]->CloseFile();
    writers[1 - closedFirst]->CloseFile();
    std::string whole;
    for (const auto& line : lines[1 - closedFirst]) {
      whole += line;
    }
    EXPECT_EQ(Listing(Host("DOS")),
              (std::map<std::string, std::string>{{"Old.Dat", "abcdef"}, {"PICKS.DAT", whole}}));
    std::filesystem::remove(Host("DOS/PICKS.DAT"));
  }
}

// A name that is a symbolic link stands for its target as far as the links
// stay on the drive: one that does not exist yet is made; the links stay.
TEST_F(DosChannel, LinksAreFollowedOnlyOnTheDrive) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> links;  // host name, target
    std::string failure;                                     // at the open
    std::string written;  // the host file that holds what was written
  };
  const std::string outside = (drives_.Root() / "OUTSIDE.DAT").string();
  const std::vector<Case> cases = {
      {"chain up to the root",
       {{"DOS/A.DAT", "B.DAT"}, {"DOS/B.DAT", "../TOP.DAT"}},
       "",
       "TOP.DAT"},
      {"absolute, on the drive", {{"DOS/A.DAT", Host("DOS/NEW.DAT").string()}}, "", "DOS/NEW.DAT"},
      {"through a linked directory",
       {{"LINKED", "DOS"}, {"DOS/A.DAT", "../LINKED/NEW.DAT"}},
       "",
       "DOS/NEW.DAT"},
      {"loop", {{"DOS/A.DAT", "A.DAT"}}, "Path not found @ C:\\DOS\\A.DAT", ""},
      {"to a directory", {{"DOS/A.DAT", "../DOS/"}}, "Path/File access error @ C:\\DOS\\A.DAT", ""},
      {"up off the drive",
       {{"DOS/A.DAT", "../../OUTSIDE.DAT"}},
       "Path/File access error @ C:\\DOS\\A.DAT",
       ""},
      {"absolute, off the drive",
       {{"DOS/A.DAT", outside}},
       "Path/File access error @ C:\\DOS\\A.DAT",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, target] : c.links) {
      std::filesystem::create_symlink(target, Host(link));
    }
    EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("C:\\DOS\\A.DAT"); }), c.failure);
    if (c.failure.empty()) {
      dos_->WriteBytes("new");
      dos_->CloseFile();
    }
    if (!c.written.empty()) {
      EXPECT_EQ(TempDrives::Read(Host(c.written)), "new");
      std::filesystem::remove(Host(c.written));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(Host("DOS/A.DAT")));
    EXPECT_FALSE(std::filesystem::exists(outside));
    for (const auto& [link, target] : c.links) {
      std::filesystem::remove(Host(link));
    }
  }
}

// A host directory seen through bindfs, a FUSE file system that makes no
// unnamed files; unmounted at the end of the scope.
class BindMount {
 public:
  BindMount(const std::filesystem::path& source, const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directories(at);
    mounted_ =
        std::system(
            ("bindfs '" + source.string() + "' '" + at.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~BindMount() {
    if (mounted_) {
      (void)std::system(("fusermount -u '" + at_.string() + "' 2>/dev/null").c_str());
    }
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// Where the file system makes no unnamed file, the content is written under
// a hidden name of ours, which takes the file's name at the close.
TEST_F(DosChannel, WithoutUnnamedFilesTheTemporaryIsNamed) {
  const BindMount mount(drives_.Drive('C'), drives_.Root() / "BOUND");
  if (!mount.Mounted()) {
    GTEST_SKIP() << "bindfs cannot mount here";
  }
  const auto dos = std::make_unique<platform::DosFiles>(
      std::vector<platform::DriveMapping>{{'C', drives_.Root() / "BOUND"}},
      drives_.Root() / "BOUND");
  const std::string temporary = ".zvsetbmp-" + std::to_string(getpid()) + "-0.tmp";
  for (const std::string name : {"OLD.DAT", "NEW.DAT"}) {
    SCOPED_TRACE(name);
    const std::string path = "C:\\DOS\\" + name;
    if (name == "OLD.DAT") {
      dos->DeleteFile(path);
    }
    dos->OpenBinary(path);
    dos->WriteBytes("new");
    const auto whileWritten = Listing(Host("DOS"));
    EXPECT_EQ(whileWritten.count(temporary), 1u);
    EXPECT_EQ(whileWritten.size(), name == "OLD.DAT" ? 2u : 3u);
    dos->CloseFile();
  }
  // The FUSE library may still hold a replaced file under a hidden name of
  // its own for a moment after its last close.
  auto after = Listing(Host("DOS"));
  std::erase_if(after, [](const auto& file) { return file.first.starts_with(".fuse_hidden"); });
  EXPECT_EQ(after, (std::map<std::string, std::string>{{"Old.Dat", "new"}, {"NEW.DAT", "new"}}));
}

// A deleted file whose replacement cannot even be created (no inode left)
// is kept as it was, and no later search deletes it. DOS would have made the
// new file in the place the old one left: the failure is the disk's, at the
// first write, or at the close when nothing is written.
TEST_F(DosChannel, ReplacementThatCannotBeMadeLeavesTheOldFile) {
  dos_.reset();
  const testing_support::SmallDisk disk(Host("DOS"), 16);
  if (!disk.Mounted()) {
    GTEST_SKIP() << "mounting a RAM disk needs root";
  }
  dos_ = drives_.Dos('C');
  disk.UseUpInodes();

  for (const bool writes : {true, false}) {
    dos_->DeleteFile("\\DOS\\OLD.DAT");
    dos_->OpenBinary("\\DOS\\OLD.DAT");
    EXPECT_EQ(dos_->FileLength(), 0u);
    if (writes) {
      EXPECT_EQ(DosFailure([&] { dos_->WriteBytes("new\r\n"); }), "Disk full @ C:\\DOS\\OLD.DAT");
    }
    EXPECT_EQ(DosFailure([&] { dos_->CloseFile(); }), writes ? "" : "Disk full @ C:\\DOS\\OLD.DAT");
    dos_->FindFirst("C:\\DOS\\*.*", 0);
  }
  dos_.reset();

  EXPECT_EQ(Listing(Host("DOS")).at("Old.Dat"), "abcdef");
}

// With no descriptor free for the temporary, the write fails as DOS fails
// with no file handle left; the old file is kept.
TEST_F(DosChannel, ReplacementWithoutADescriptorLeavesTheOldFile) {
  dos_ = drives_.DosReadingInTurn();  // no reader thread opens or closes one meanwhile
  dos_->DeleteFile("\\DOS\\OLD.DAT");
  dos_->OpenBinary("\\DOS\\OLD.DAT");
  // A DOS error raised once beforehand: the sanitizer's check of its type,
  // which takes descriptors of its own the first time, is done then.
  EXPECT_NE(DosFailure([&] { dos_->DeleteFile("\\DOS\\NOSUCH.DAT"); }), "");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  {
    const int lowestFree = dup(0);  // every descriptor below it is taken
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    const std::string failure = DosFailure([&] { dos_->WriteBytes("new\r\n"); });
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(failure, "Too many files @ C:\\DOS\\OLD.DAT");
  }
  dos_->CloseFile();
  EXPECT_EQ(Listing(Host("DOS")), (std::map<std::string, std::string>{{"Old.Dat", "abcdef"}}));
}

// The temporaries of a run killed while it wrote go when a run next writes
// in their directory: only ours, and only those of a process that is gone.
TEST_F(DosChannel, TemporariesLeftByAKilledRunGoWhenTheDirectoryIsWrittenAgain) {
  const pid_t gone = fork();
  if (gone == 0) {
    _exit(0);
  }
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string left = ".zvsetbmp-" + std::to_string(gone) + "-0.tmp";
  const std::vector<std::string> kept = {
      ".zvsetbmp-1-0.tmp",                                 // a process that runs
      ".zvsetbmp-" + std::to_string(getpid()) + "-7.tmp",  // this one
      ".zvsetbmp-" + std::to_string(gone) + ".tmp",        // not our name
      ".zvsetbmp-" + std::to_string(gone) + "-0.tmp.bak"};
  for (const auto& name : kept) {
    drives_.MakeFile('C', "DOS/" + name, "kept");
  }
  drives_.MakeFile('C', "DOS/" + left, "partial");

  dos_->OpenBinary("C:\\DOS\\NEW.BAT");
  dos_->CloseFile();

  const auto after = Listing(Host("DOS"));
  EXPECT_EQ(after.count(left), 0u);
  for (const auto& name : kept) {
    EXPECT_EQ(after.count(name), 1u) << name;
  }
}

// A write or close that fails leaves every file as it was when opened: a
// replacement or a new file is gone, an empty file is empty again. The
// channel is closed then.
TEST_F(DosChannel, FailedWriteTakesBackWhatItWrote) {
  struct Case {
    std::string name;
    bool deleteFirst;
  };
  drives_.MakeFile('C', "DOS/EMPTY.DAT");
  // Written in place, for a new file would split its links.
  drives_.MakeFile('C', "DOS/LINKED.DAT", "linked");
  std::filesystem::create_hard_link(Host("DOS/LINKED.DAT"), Host("DOS/TWIN.DAT"));
  const std::map<std::string, std::string> before = Listing(Host("DOS"));
  const std::vector<Case> cases = {
      {"\\DOS\\OLD.DAT", true},    {"\\DOS\\NEW.DAT", false},  {"\\DOS\\EMPTY.DAT", false},
      {"\\DOS\\LINKED.DAT", true}, {"\\DOS\\TWIN.DAT", false},
  };
  for (const auto& c : cases) {
    if (c.deleteFirst) {
      dos_->DeleteFile(c.name);
    }
    dos_->OpenBinary(c.name);
    {
      const testing_support::FileSizeLimit limit(4);
      EXPECT_EQ(DosFailure([&] { dos_->WriteBytes("0123456789"); }), "Disk full @ C:" + c.name);
    }
    EXPECT_EQ(DosFailure([&] { dos_->FileLength(); }), "Bad file name or number @ ") << c.name;
    dos_->CloseFile();
    EXPECT_EQ(Listing(Host("DOS")), before) << c.name;
  }
}

TEST_F(DosChannel, OpensAnExistingFileAtItsStart) {
  dos_->ChangeDirectory("DOS");
  dos_->OpenBinary("OLD.DAT");  // host name Old.Dat, found whatever the case
  EXPECT_EQ(dos_->FileLength(), 6u);
  dos_->WriteBytes("XY");
  EXPECT_EQ(dos_->FileLength(), 6u);
  dos_->CloseFile();
  EXPECT_EQ(TempDrives::Read(Host("DOS/Old.Dat")), "XYcdef");
  EXPECT_FALSE(std::filesystem::exists(Host("DOS/OLD.DAT")));
}

TEST_F(DosChannel, OneFileAtATime) {
  dos_->OpenBinary("A.TXT");
  EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("B.TXT"); }), "File already open @ B.TXT");
  dos_->CloseFile();
  EXPECT_FALSE(std::filesystem::exists(Host("B.TXT")));
  dos_->OpenBinary("B.TXT");
  dos_->CloseFile();
}

TEST_F(DosChannel, RefusedNames) {
  struct Case {
    std::string name;
    std::string failure;
  };
  std::vector<Case> cases = {
      {"", "Bad file name or number @ "},
      {"C:", "Bad file name or number @ C:"},
      {"DOS", "Path/File access error @ C:\\DOS"},
      {"C:\\DOS\\", "Bad file name or number @ C:\\DOS\\"},
      {"C:\\NEWNAME\\", "Bad file name or number @ C:\\NEWNAME\\"},
      {"C:\\", "Bad file name or number @ C:\\"},
      {"\\", "Bad file name or number @ \\"},
      {"DOS\\..", "Path/File access error @ C:\\DOS\\.."},
      {"NOSUCH\\FILE.TXT", "Path not found @ C:\\NOSUCH\\FILE.TXT"},
      {"DOS\\OLD.DAT\\FILE.TXT", "Path not found @ C:\\DOS\\OLD.DAT\\FILE.TXT"},
      {"E:FILE.TXT", "Device unavailable @ E:"},
      {"C:\\DOS\\A.B.TXT", "Path not found @ C:\\DOS\\A.B.TXT"},  // DOS refuses both
      {"C:\\DOS\\CAF\x82.TXT", "Path not found @ C:\\DOS\\CAF\x90.TXT"},
  };
  for (const char bad : std::string("*?\"+,:;<=>[]|\x01\x1F\x7F")) {
    const auto name = std::string("C:\\DOS\\A") + bad + "B.TXT";
    cases.push_back({name, "Bad file name @ " + name});
  }
  for (const auto& c : cases) {
    EXPECT_EQ(DosFailure([&] { dos_->OpenBinary(c.name); }), c.failure) << c.name;
    dos_->CloseFile();
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("DOS")), {}), 1);
}

TEST_F(DosChannel, DeleteRefusals) {
  struct Case {
    std::string name;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"NOSUCH.TXT", "File not found @ C:\\NOSUCH.TXT"},
      {"NOSUCH\\A.TXT", "Path not found @ C:\\NOSUCH\\A.TXT"},
      {"DOS", "Path/File access error @ C:\\DOS"},
      {"E:\\A.TXT", "Device unavailable @ E:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosFailure([&] { dos_->DeleteFile(c.name); }), c.failure) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(Host("DOS")));
}

TEST_F(DosChannel, WithoutAnOpenFile) {
  EXPECT_EQ(DosFailure([&] { dos_->FileLength(); }), "Bad file name or number @ ");
  EXPECT_EQ(DosFailure([&] { dos_->WriteBytes("x"); }), "Bad file name or number @ ");
}

TEST_F(DosChannel, NamesThatDosCannotShowAreNotOpened) {
  // A FIFO under the name: DOS does not see it, and it is not overwritten.
  ASSERT_EQ(mkfifo(Host("DOS/PIPE").c_str(), 0600), 0);
  EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("\\DOS\\PIPE"); }),
            "Path/File access error @ C:\\DOS\\PIPE");
}

using DosChannelUnprivileged = testing_support::Unprivileged<DosChannel>;

// A read-only file opens for reading and cannot be written or deleted.
TEST_F(DosChannelUnprivileged, ReadOnlyFileOpensForReading) {
  drives_.MakeFile('C', "DOS/EMPTY.DAT");
  for (const auto* name : {"DOS/Old.Dat", "DOS/EMPTY.DAT"}) {
    std::filesystem::permissions(Host(name), std::filesystem::perms::owner_read);
  }
  dos_->OpenBinary("\\DOS\\OLD.DAT");
  EXPECT_EQ(dos_->FileLength(), 6u);
  EXPECT_EQ(DosFailure([&] { dos_->WriteBytes("x"); }),
            "Path/File access error @ C:\\DOS\\OLD.DAT");
  dos_->CloseFile();
  for (const std::string name : {"OLD.DAT", "EMPTY.DAT"}) {
    EXPECT_EQ(DosFailure([&] { dos_->DeleteFile("\\DOS\\" + name); }),
              "Path/File access error @ C:\\DOS\\" + name);
  }
  EXPECT_EQ(TempDrives::Read(Host("DOS/Old.Dat")), "abcdef");
  EXPECT_TRUE(std::filesystem::exists(Host("DOS/EMPTY.DAT")));
}

// A directory this user may not write takes no new file and gives up no
// file, as DOS could neither make nor delete one there; a file in it that
// this user may write is replaced in place, and an empty one written there.
TEST_F(DosChannelUnprivileged, ReadOnlyDirectoryRefusesNewFilesAndDeletion) {
  drives_.MakeFile('C', "DOS/EMPTY.DAT");
  std::filesystem::permissions(
      Host("DOS"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("\\DOS\\NEW.TXT"); }),
            "Permission denied @ C:\\DOS\\NEW.TXT");
  EXPECT_EQ(DosFailure([&] { dos_->DeleteFile("\\DOS\\EMPTY.DAT"); }),
            "Path/File access error @ C:\\DOS\\EMPTY.DAT");

  dos_->DeleteFile("\\DOS\\OLD.DAT");
  dos_->OpenBinary("\\DOS\\OLD.DAT");
  dos_->WriteBytes("new");
  dos_->CloseFile();
  dos_->OpenBinary("\\DOS\\EMPTY.DAT");
  dos_->WriteBytes("empty no more");
  dos_->CloseFile();
  EXPECT_EQ(Listing(Host("DOS")), (std::map<std::string, std::string>{
                                      {"Old.Dat", "new"}, {"EMPTY.DAT", "empty no more"}}));
  std::filesystem::permissions(Host("DOS"), std::filesystem::perms::owner_all);
}

TEST_F(DosChannel, OtherDriveAndRelativeNames) {
  dos_->ChangeDirectory("D:\\");
  dos_->OpenBinary("D:PATHFIND.TST");
  dos_->CloseFile();
  EXPECT_TRUE(std::filesystem::exists(drives_.Drive('D') / "PATHFIND.TST"));
  dos_->ChangeDirectory("DOS");
  dos_->OpenBinary("..\\TOP.TXT");
  dos_->CloseFile();
  EXPECT_TRUE(std::filesystem::exists(Host("TOP.TXT")));
  dos_->DeleteFile("D:\\PATHFIND.TST");
  EXPECT_FALSE(std::filesystem::exists(drives_.Drive('D') / "PATHFIND.TST"));
  EXPECT_EQ(dos_->CurrentDirectory(), "C:\\DOS");
}

}  // namespace

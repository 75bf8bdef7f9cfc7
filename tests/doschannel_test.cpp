#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  const auto whileWritten = Listing(Host("DOS"));
  ASSERT_EQ(whileWritten.size(), 2u);
  EXPECT_EQ(whileWritten.at("Old.Dat"), "abcdef");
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
  const auto whileWritten = Listing(Host("DOS"));
  ASSERT_EQ(whileWritten.size(), 3u) << "the old file, the new one and what it will hold";
  EXPECT_EQ(whileWritten.at("ZV.BAT"), "");
  dos_->WriteBytes("@WIN\r\n");
  dos_->CloseFile();

  EXPECT_EQ(
      Listing(Host("DOS")),
      (std::map<std::string, std::string>{
          {"Old.Dat", "abcdef"},
          {"ZV.BAT", "@C:\\ZARVONEL\\ZARVONEL -RC:\\WALPAPER.DAT -PC:\\WINDOWS\r\n@WIN\r\n"}}));
}

// A deleted file whose replacement cannot even be created (no inode left)
// is kept as it was, and no later search deletes it.
TEST_F(DosChannel, ReplacementThatCannotBeMadeLeavesTheOldFile) {
  dos_.reset();
  const testing_support::SmallDisk disk(Host("DOS"), 16);
  if (!disk.Mounted()) {
    GTEST_SKIP() << "mounting a RAM disk needs root";
  }
  dos_ = drives_.Dos('C');
  disk.UseUpInodes();

  dos_->DeleteFile("\\DOS\\OLD.DAT");
  EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("\\DOS\\OLD.DAT"); }),
            "Disk full @ C:\\DOS\\OLD.DAT");
  dos_->FindFirst("C:\\DOS\\*.*", 0);
  dos_.reset();

  EXPECT_EQ(Listing(Host("DOS")).at("Old.Dat"), "abcdef");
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
  const std::map<std::string, std::string> before = Listing(Host("DOS"));
  const std::vector<Case> cases = {
      {"\\DOS\\OLD.DAT", true},
      {"\\DOS\\NEW.DAT", false},
      {"\\DOS\\EMPTY.DAT", false},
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
      // A device's name, whatever its extension, in a directory that exists.
      {"C:\\DOS\\CON.DAT", "Bad file name @ C:\\DOS\\CON.DAT"},
      {"c:\\dos\\nul", "Bad file name @ C:\\DOS\\NUL"},
      {"DOS\\Aux.Bmp", "Bad file name @ C:\\DOS\\AUX.BMP"},
      {"D:PRN", "Bad file name @ D:\\PRN"},
      {"C:\\COM1.TXT", "Bad file name @ C:\\COM1.TXT"},
      {"C:\\DOS\\COM2", "Bad file name @ C:\\DOS\\COM2"},
      {"C:\\DOS\\LPT1.X", "Bad file name @ C:\\DOS\\LPT1.X"},
      {"C:\\DOS\\EMMXXXX0", "Bad file name @ C:\\DOS\\EMMXXXX0"},
      {"C:\\DOS\\MSCD001", "Bad file name @ C:\\DOS\\MSCD001"},
      {"C:\\NOSUCH\\CON.DAT", "Path not found @ C:\\NOSUCH\\CON.DAT"},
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
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drives_.Drive('D')), {}), 0);
}

// Names of devices DOSBox lacks are files like any other.
TEST_F(DosChannel, NamesThatAreNoDevicesMakeFiles) {
  for (const std::string name : {"CONFIG$.DAT", "COM3", "LPT2.TXT", "CLOCK$", "CONS.DAT"}) {
    dos_->OpenBinary("C:\\DOS\\" + name);
    dos_->CloseFile();
    EXPECT_TRUE(std::filesystem::exists(Host("DOS/" + name))) << name;
  }
}

// Whole paths of 80, 81, 82 and 90 characters: DOS opens the first two, and
// a search shows only them.
TEST_F(DosChannel, PathsLongerThanDosTakesAreNotFound) {
  std::string host;
  std::string dos = "C:";
  for (int level = 0; level < 9; ++level) {
    host += (level == 0 ? "" : "/") + std::string("AAAAAAA") + char('1' + level);
    dos += "\\AAAAAAA" + std::string(1, char('1' + level));
  }
  const std::string eight = dos.substr(0, 2 + 8 * 9);             // 74 characters
  drives_.MakeFile('C', host.substr(0, 8 * 9 - 1) + "/X.DAT");    // 80
  drives_.MakeFile('C', host.substr(0, 8 * 9 - 1) + "/XY.DAT");   // 81
  drives_.MakeFile('C', host.substr(0, 8 * 9 - 1) + "/XYZ.DAT");  // 82
  drives_.MakeFile('C', host + "/XY.DAT");                        // 90
  struct Case {
    std::string name;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {eight + "\\X.DAT", ""},
      {eight + "\\XY.DAT", ""},
      {eight + "\\XYZ.DAT", "Path not found @ " + eight + "\\XYZ.DAT"},
      {dos + "\\XY.DAT", "Path not found @ " + dos + "\\XY.DAT"},
      {eight + "\\NEW.DAT", "Path not found @ " + eight + "\\NEW.DAT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosFailure([&] { dos_->OpenBinary(c.name); }), c.failure) << c.name;
    dos_->CloseFile();
  }
  EXPECT_EQ(DosFailure([&] { dos_->ChangeDirectory(dos); }), "Path not found @ " + dos);
  dos_->ChangeDirectory(eight);
  EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("XYZ.DAT"); }),
            "Path not found @ " + eight + "\\XYZ.DAT");
  // A name is cut as DOS looks it up before it is counted.
  EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("XY.DATA"); }), "");
  dos_->CloseFile();
  EXPECT_EQ(DosFailure([&] { dos_->DeleteFile("XYZ.DAT"); }),
            "Path not found @ " + eight + "\\XYZ.DAT");
  EXPECT_EQ(DosFailure([&] { dos_->ChangeDirectory("AAAAAAA9"); }), "Path not found @ " + dos);
  // DOS takes no more than 79 characters after the drive, however short the
  // path they stand for.
  const auto dotted = [](int dots) {
    std::string path = "C:\\";
    for (int i = 0; i < dots; ++i) {
      path += ".\\";
    }
    return path + "DOS";
  };
  EXPECT_EQ(DosFailure([&] { dos_->ChangeDirectory(dotted(38)); }).substr(0, 14),
            "Path not found");  // 80 characters after the drive
  EXPECT_EQ(DosFailure([&] { dos_->ChangeDirectory(dotted(37)); }), "");  // 78
  EXPECT_EQ(dos_->CurrentDirectory(), "C:\\DOS");

  std::vector<std::string> shown;
  for (auto entry = dos_->FindFirst(eight + "\\*.*", 0); entry; entry = dos_->FindNext()) {
    shown.emplace_back(entry->name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"X.DAT", "XY.DAT"}));
  dos_->ChangeDirectory(eight);
  shown.clear();
  for (auto entry = dos_->FindFirst("*.*", 16); entry; entry = dos_->FindNext()) {
    shown.emplace_back(entry->name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{".", "..", "X.DAT", "XY.DAT"}));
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

TEST_F(DosChannelUnprivileged, ReadOnlyDirectoryRefusesNewFilesAndDeletion) {
  drives_.MakeFile('C', "DOS/EMPTY.DAT");
  std::filesystem::permissions(
      Host("DOS"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(DosFailure([&] { dos_->OpenBinary("\\DOS\\NEW.TXT"); }),
            "Permission denied @ C:\\DOS\\NEW.TXT");
  for (const std::string name : {"OLD.DAT", "EMPTY.DAT"}) {
    EXPECT_EQ(DosFailure([&] { dos_->DeleteFile("\\DOS\\" + name); }),
              "Path/File access error @ C:\\DOS\\" + name);
  }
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

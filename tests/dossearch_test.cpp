/*
 * Checks what a DOS program sees when it searches host directories: which entries show, under
 * which short names, with which attributes and in what order. The fixture fills drive C: with
 * awkward names, links and a pipe, and Found runs a whole search through FindFirst and FindNext. A
 * DosFiles holds one search at a time, so a new FindFirst replaces the search before it. Other
 * tests cover patterns with a directory part, files made or removed between searches, and a
 * directory that cannot be listed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drives/dosfiles.h"
#include "tests/doscheck.h"
#include "tests/tempdrives.h"
#include "tests/unprivileged.h"

namespace {

using testing_support::DosFailure;
using testing_support::TempDrives;

// Every entry a search gives, as "NAME attribute".
std::vector<std::string> Found(platform::DosFiles& dos, const std::string& pattern, int mask) {
  std::vector<std::string> found;
  // FindFirst starts the search and FindNext carries on with the same pattern and mask; an empty
  // result from either ends the loop, so no match gives an empty list.
  for (auto entry = dos.FindFirst(pattern, mask); entry; entry = dos.FindNext()) {
    found.push_back(std::string(entry->name) + " " + std::to_string(entry->attribute));
  }
  return found;
}

// A drive root with every kind of entry DOS must show, hide or mark.
class DosSearch : public ::testing::Test {
 protected:
  DosSearch() {
    namespace fs = std::filesystem;
    const auto c = drives_.Drive('C');
    drives_.MakeDir('C', "WINDOWS");
    drives_.MakeDir('C', ".config");
    // A directory with a file-like name: it shows for "*.*" with mask 19 but not for "*.BMP" with
    // mask 39, which lacks 16.
    drives_.MakeDir('C', "PHOTO.BMP");
    drives_.MakeFile('C', "a.bmp");
    drives_.MakeFile('C', ".SUNSET.BMP");
    drives_.MakeFile('C', "MY.HOLIDAY.BMP");
    drives_.MakeFile('C', "Mixed.Bmp");
    drives_.MakeFile('C', "readme");
    drives_.MakeFile('C', "notes.bmp.txt");
    drives_.MakeFile('C', "bad\xFF.bmp");           // a byte DOS takes, shown as it is
    drives_.MakeFile('C', "euro\xE2\x82\xAC.bmp");  // bytes DOS refuses in names
    drives_.MakeFile('C', "caf\xC3\xA9.bmp");
    drives_.MakeFile('C', "back\\slash.bmp");  // would split a DOS path
    drives_.MakeFile('C', "con.bmp");          // opens the console
    drives_.MakeFile('C', "a+b.bmp");          // a name the program refuses to open
    // The three links end differently: the one to a directory shows as 20 (16 + 4), the one to a
    // file as a plain 0, and the dangling one not at all.
    fs::create_directory_symlink(c / "WINDOWS", c / "LINKDIR");
    fs::create_symlink(c / "a.bmp", c / "linkfile.bmp");
    fs::create_symlink(c / "gone.bmp", c / "dangling.bmp");
    // A pipe matches "*.BMP" by name but is no regular file, so no expected list has it.
    EXPECT_EQ(mkfifo((c / "pipe.bmp").c_str(), 0600), 0);
    drives_.MakeFile('C', "WINDOWS/CARS.BMP");
    drives_.MakeFile('C', "WINDOWS/SYSTEM/!first.bmp");  // sorts before "." and ".."
  }
  TempDrives drives_;
};

TEST_F(DosSearch, MasksPatternsAndOrder) {
  struct Case {
    std::string where;
    std::string pattern;
    int mask;
    std::vector<std::string> found;
  };
  // An entry shows when the bits of its attribute are all in the mask. Mask 19 (16 + 2 + 1) lets
  // in CONFIG~1 with 18 (16 + 2) but not LINKDIR with 20 (16 + 4); mask 20 does the reverse.
  // Entries with 0 show under every mask here. Patterns are matched after shortening, so
  // notes.bmp.txt is NOTES~1.TXT, and "." and ".." come first below the root but are missing in
  // the root itself.
  const std::vector<Case> cases = {
      {"\\",
       "*.*",
       19,
       {"A.BMP 0", "BAD\xFF.BMP 0", "CONFIG~1 18", "LINKFILE.BMP 0", "MIXED.BMP 0", "MY~1.BMP 0",
        "NOTES~1.TXT 0", "PHOTO.BMP 16", "README 0", "SUNSET~1.BMP 2", "WINDOWS 16"}},
      {"\\",
       "*.BMP",
       39,
       {"A.BMP 0", "BAD\xFF.BMP 0", "LINKFILE.BMP 0", "MIXED.BMP 0", "MY~1.BMP 0",
        "SUNSET~1.BMP 2"}},
      {"\\",
       "*.*",
       0,
       {"A.BMP 0", "BAD\xFF.BMP 0", "LINKFILE.BMP 0", "MIXED.BMP 0", "MY~1.BMP 0", "NOTES~1.TXT 0",
        "README 0"}},
      {"\\",
       "*.*",
       20,
       {"A.BMP 0", "BAD\xFF.BMP 0", "LINKDIR 20", "LINKFILE.BMP 0", "MIXED.BMP 0", "MY~1.BMP 0",
        "NOTES~1.TXT 0", "PHOTO.BMP 16", "README 0", "WINDOWS 16"}},
      {"\\", "m*.bmp", 39, {"MIXED.BMP 0", "MY~1.BMP 0"}},
      {"\\", "?.BMP", 39, {"A.BMP 0"}},
      {"\\", "README.*", 0, {"README 0"}},
      {"\\", "NOSUCH.*", 19, {}},
      {"\\WINDOWS", "*.*", 19, {". 16", ".. 16", "CARS.BMP 0", "SYSTEM 16"}},
      {"\\WINDOWS", "*.*", 0, {"CARS.BMP 0"}},
      {"\\WINDOWS", "*.BMP", 39, {"CARS.BMP 0"}},
      {"\\WINDOWS", "S*", 19, {"SYSTEM 16"}},
      {"\\WINDOWS\\SYSTEM", "*.*", 19, {". 16", ".. 16", "!FIRST.BMP 0"}},
      {"\\WINDOWS\\SYSTEM", "*.BMP", 19, {"!FIRST.BMP 0"}},
  };
  for (const auto& c : cases) {
    // A new DosFiles for each row keeps the search and directory of one row from reaching the
    // next.
    auto dos = drives_.Dos('C');
    dos->ChangeDirectory(c.where);
    EXPECT_EQ(Found(*dos, c.pattern, c.mask), c.found) << c.where << " " << c.pattern;
  }
}

TEST_F(DosSearch, PatternWithDirectoryLeavesCurrentDirectory) {
  auto dos = drives_.Dos('C', "WINDOWS");
  const std::vector<std::string> root = {"A.BMP 0", "BAD\xFF.BMP 0", "LINKFILE.BMP 0",
                                         "MIXED.BMP 0", "MY~1.BMP 0"};
  // Three ways to name the root from C:\WINDOWS. Mask 33 lacks 2, so the hidden SUNSET~1.BMP stays
  // out.
  EXPECT_EQ(Found(*dos, "C:\\*.BMP", 33), root);
  EXPECT_EQ(Found(*dos, "..\\*.BMP", 33), root);
  EXPECT_EQ(Found(*dos, "\\*.BMP", 33), root);
  // Without a backslash after the colon the pattern means the current directory of C:, hence
  // CARS.BMP and not the root's files.
  EXPECT_EQ(Found(*dos, "C:*.BMP", 33), std::vector<std::string>{"CARS.BMP 0"});
  EXPECT_EQ(Found(*dos, "\\windows\\system\\*.*", 16),
            (std::vector<std::string>{". 16", ".. 16", "!FIRST.BMP 0"}));
  EXPECT_EQ(DosFailure([&] { dos->FindFirst("\\NOSUCH\\*.*", 19); }),
            "Path not found @ C:\\NOSUCH");
  EXPECT_EQ(DosFailure([&] { dos->FindFirst("E:\\*.*", 19); }), "Device unavailable @ E:");
  // Neither the searches elsewhere nor the two failed ones may move the program.
  EXPECT_EQ(dos->CurrentDirectory(), "C:\\WINDOWS");
}

TEST_F(DosSearch, NewSearchEndsTheOneBefore) {
  auto dos = drives_.Dos('C', "WINDOWS");
  // This search still has entries to give when the next one starts. FindNext must not return to
  // them: after CARS.BMP it finds nothing, and asking again is harmless.
  ASSERT_TRUE(dos->FindFirst("*.*", 19));
  const auto bmp = dos->FindFirst("*.BMP", 39);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->name, "CARS.BMP");
  EXPECT_FALSE(dos->FindNext());
  EXPECT_FALSE(dos->FindNext());
}

TEST_F(DosSearch, EntryNameOutlivesDirectoryChange) {
  auto dos = drives_.Dos('C', "WINDOWS");
  // The entry is read again after its directory has been left, so its name must not depend on
  // listing data that later calls discard.
  const auto entry = dos->FindFirst("*.BMP", 39);
  ASSERT_TRUE(entry);
  dos->ChangeDirectory("\\");
  dos->OpenBinary("NEW.TXT");  // drops what was read of the directories
  dos->CloseFile();
  EXPECT_EQ(entry->name, "CARS.BMP");
}

TEST_F(DosSearch, FilesMadeOrRemovedShowInTheNextSearch) {
  auto dos = drives_.Dos('C', "WINDOWS");
  EXPECT_EQ(Found(*dos, "*.BMP", 39), std::vector<std::string>{"CARS.BMP 0"});
  // Creating and deleting through the same DosFiles must make an earlier listing stale. The
  // mixed-case name is then listed as TILES.BMP.
  dos->OpenBinary("Tiles.bmp");
  dos->CloseFile();
  EXPECT_EQ(Found(*dos, "*.BMP", 39), (std::vector<std::string>{"CARS.BMP 0", "TILES.BMP 0"}));
  dos->DeleteFile("CARS.BMP");
  EXPECT_EQ(Found(*dos, "*.BMP", 39), std::vector<std::string>{"TILES.BMP 0"});
}

using DosSearchAccessUnprivileged = testing_support::Unprivileged<>;

// Runs without privileges because root could list the directory whatever its permissions say. The
// entry gets 20, so mask 22 (16 + 4 + 2) finds it and mask 19, without the 4, does not.
TEST_F(DosSearchAccessUnprivileged, UnlistableDirectoryIsSystemAndCannotBeEntered) {
  TempDrives drives("C");
  const auto locked = drives.MakeDir('C', "LOCKED");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  auto dos = drives.Dos('C');
  EXPECT_EQ(Found(*dos, "*.*", 22), std::vector<std::string>{"LOCKED 20"});
  EXPECT_EQ(Found(*dos, "*.*", 19), std::vector<std::string>{});
  EXPECT_EQ(DosFailure([&] { dos->ChangeDirectory("LOCKED"); }),
            "Path/File access error @ C:\\LOCKED");
  // Owner access comes back before the temporary drives go out of scope, as a directory without
  // permissions cannot be walked.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace

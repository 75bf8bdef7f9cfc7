#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives/dosfiles.h"

namespace testing_support {

// Host directories standing in for DOS drives, removed at the end of the test.
class TempDrives {
 public:
  explicit TempDrives(const std::string& letters = "C") {
    std::string pattern = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    for (char letter : letters) {
      std::filesystem::create_directory(Drive(letter));
    }
    letters_ = letters;
  }
  // Every directory a test took permissions from is given them back first,
  // so that nothing is left, whatever the test did or how it failed.
  ~TempDrives() {
    std::error_code ignored;
    GiveBackPermissions(root_);
    std::filesystem::remove_all(root_, ignored);
  }
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  std::filesystem::path Drive(char letter) const { return root_ / std::string(1, letter); }
  const std::filesystem::path& Root() const { return root_; }

  // Creates relative (under drive letter) as a directory.
  std::filesystem::path MakeDir(char letter, const std::string& relative) const {
    const auto path = Drive(letter) / relative;
    std::filesystem::create_directories(path);
    return path;
  }
  // Creates relative (under drive letter) as a file holding content.
  std::filesystem::path MakeFile(char letter, const std::string& relative,
                                 const std::string& content = {}) const {
    const auto path = Drive(letter) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<platform::DriveMapping> Table() const {
    std::vector<platform::DriveMapping> table;
    for (char letter : letters_) {
      table.push_back({letter, Drive(letter)});
    }
    return table;
  }
  // A DOS layer over these drives, started in hostStart (a path under a drive).
  std::unique_ptr<platform::DosFiles> Dos(const std::filesystem::path& hostStart,
                                          platform::HostReading reading = {}) const {
    return std::make_unique<platform::DosFiles>(Table(), hostStart, std::move(reading));
  }
  std::unique_ptr<platform::DosFiles> Dos(char letter = 'C',
                                          const std::string& relative = {}) const {
    return Dos(relative.empty() ? Drive(letter) : Drive(letter) / relative);
  }
  // One at the root of drive C: that reads each directory only as a walk
  // enters it, and runs beforeOpening right before it opens a subdirectory.
  std::unique_ptr<platform::DosFiles> DosReadingInTurn(
      std::function<void(std::string_view)> beforeOpening = {}) const {
    return Dos(Drive('C'), platform::HostReading{0, std::move(beforeOpening)});
  }

 private:
  // Gives the owner every permission on directory and on each directory
  // below it; symbolic links are not followed.
  static void GiveBackPermissions(const std::filesystem::path& directory) {
    std::error_code ignored;
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (std::filesystem::directory_iterator entry(directory, ignored), end; entry != end;
         entry.increment(ignored)) {
      if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
        GiveBackPermissions(entry->path());
      }
    }
  }

  std::filesystem::path root_;
  std::string letters_;
};

}  // namespace testing_support

#pragma once

#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/stepfixture.h"

namespace testing_support {

// Lets no file of this process grow past bytes, as a quota's file-size
// limit does; lifted again at the end of the scope. The limit's signal is
// ignored meanwhile, as the program ignores it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

// A small RAM disk mounted over a directory, holding copies of the files it
// held; Fill makes it full to the last byte. Unmounted at the end of the
// scope. Mounting needs root: Mounted() tells whether it worked.
class SmallDisk {
 public:
  // inodes: how many files and directories it holds at most (0: tmpfs's own
  // number).
  explicit SmallDisk(std::filesystem::path directory, int inodes = 0)
      : directory_(std::move(directory)) {
    const Snapshot files = TakeSnapshot(directory_);
    const std::string options =
        "size=256k,mode=0755" + (inodes > 0 ? ",nr_inodes=" + std::to_string(inodes) : "");
    mounted_ =
        mount("zvtest", directory_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    for (const auto& [path, content] : mounted_ ? files : Snapshot{}) {
      std::filesystem::create_directories((directory_ / path).parent_path());
      std::ofstream(directory_ / path, std::ios::binary) << content;
    }
  }
  ~SmallDisk() {
    if (mounted_) {
      umount2(directory_.c_str(), MNT_DETACH);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }

  // Makes empty files until the disk holds no more.
  void UseUpInodes() const {
    for (int i = 0; std::ofstream(directory_ / ("INODE" + std::to_string(i))); ++i) {
    }
  }

  // Writes the file name until the disk takes no more.
  void Fill(const std::string& name) const {
    std::ofstream filler(directory_ / name, std::ios::binary);
    const std::string block(4096, 'F');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }

 private:
  std::filesystem::path directory_;
  bool mounted_ = false;
};

}  // namespace testing_support

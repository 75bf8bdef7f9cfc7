// floorwalk ROOT: prints the path of every entry below ROOT whose name ends
// in .bmp in any case, a line each, as fd and find print theirs, walking the
// tree as fast as this machine allows: the floor the scan is measured
// against. A thread per processor, each with a queue of its own that others
// steal from when theirs runs dry; idle threads sleep on a futex. Each
// directory is opened below its parent's descriptor and read with raw
// getdents64; only entries of unknown type are looked at with fstatat.
// Symbolic links are not followed; there is no limit on depth or path
// length. A parent's descriptor is closed once its last subdirectory is
// opened, so that a chain holds two at a time. Exit status 1 when a
// directory could not be opened or read (named on standard error), 2 when
// the root could not.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kBelowOpen = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t kRecordBytes = 64 * 1024;   // what one getdents64 call fills
constexpr std::size_t kOutputBlock = 256 * 1024;  // written once a thread holds this much

// A directory found and not yet done with. It stays while it is queued or
// read and while any subdirectory of it stays, so that an image's path can
// be made from the names up to the root; its descriptor stays open while it
// is read and while subdirectories are still to be opened below it.
struct Directory {
  Directory* parent = nullptr;  // none at the root
  std::string name;             // the root's path at the root
  std::atomic<int> holds{1};
  std::atomic<int> fdUsers{1};
  int fd = -1;
};

void LetGoOfFd(Directory* directory) {
  if (directory->fdUsers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    close(directory->fd);
  }
}

// Iterative, so that a deep chain unwinds without deep recursion.
void LetGo(Directory* directory) {
  while (directory != nullptr && directory->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    Directory* parent = directory->parent;
    delete directory;
    directory = parent;
  }
}

std::string PathOf(const Directory* directory) {
  std::vector<const Directory*> up;
  std::size_t length = 0;
  for (; directory != nullptr; directory = directory->parent) {
    up.push_back(directory);
    length += directory->name.size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto it = up.rbegin(); it != up.rend(); ++it) {
    if (!path.empty() && path.back() != '/') {
      path += '/';
    }
    path += (*it)->name;
  }
  return path;
}

bool IsImageName(std::string_view name) {
  if (name.size() < 4) {
    return false;
  }
  const char* end = name.data() + name.size();
  return end[-4] == '.' && (end[-3] | 0x20) == 'b' && (end[-2] | 0x20) == 'm' &&
         (end[-1] | 0x20) == 'p';
}

unsigned Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

// Every thread's queue, the count of directories found and not done, and
// the word idle threads sleep on.
class Walk {
 public:
  explicit Walk(unsigned threads) : queues_(threads) {}

  void Run(Directory* root) {
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < queues_.size(); ++i) {
      threads.emplace_back([this, i] { Work(i, nullptr); });
    }
    Work(0, root);
    for (auto& thread : threads) {
      thread.join();
    }
  }

  bool Failed() const { return failed_; }

 private:
  struct alignas(64) Queue {
    std::mutex lock;
    std::deque<Directory*> directories;
  };

  // What one thread holds while it works.
  struct Worker {
    std::vector<char> records = std::vector<char>(kRecordBytes);
    std::string output;
    std::vector<Directory*> below;
  };

  void Work(unsigned self, Directory* next) {
    Worker worker;
    worker.output.reserve(kOutputBlock + 64 * 1024);
    for (;;) {
      if (next == nullptr) {
        next = Take(self);
      }
      if (next == nullptr) {
        next = Sleep(self);
        if (next == nullptr) {
          break;
        }
      }
      next = Read(self, next, worker);
    }
    Flush(worker.output);
  }

  // Its own newest, else the oldest of another's: the one with most below.
  Directory* Take(unsigned self) {
    {
      auto& own = queues_[self];
      const std::lock_guard lock(own.lock);
      if (!own.directories.empty()) {
        auto* directory = own.directories.back();
        own.directories.pop_back();
        return directory;
      }
    }
    for (std::size_t i = 1; i < queues_.size(); ++i) {
      auto& other = queues_[(self + i) % queues_.size()];
      const std::lock_guard lock(other.lock);
      if (!other.directories.empty()) {
        auto* directory = other.directories.front();
        other.directories.pop_front();
        return directory;
      }
    }
    return nullptr;
  }

  // Waits for work or for the end of the walk (nullptr).
  Directory* Sleep(unsigned self) {
    for (;;) {
      sleepers_.fetch_add(1);
      const auto seen = wakes_.load();
      Directory* directory = done_ ? nullptr : Take(self);
      if (directory == nullptr && !done_) {
        wakes_.wait(seen);
      }
      sleepers_.fetch_sub(1);
      if (directory != nullptr || done_) {
        return directory;
      }
      if ((directory = Take(self)) != nullptr) {
        return directory;
      }
    }
  }

  // Wakes as many sleepers as there is new work for.
  void Wake(std::size_t work) {
    wakes_.fetch_add(1);
    if (work >= static_cast<std::size_t>(sleepers_.load())) {
      wakes_.notify_all();
      return;
    }
    for (std::size_t i = 0; i < work; ++i) {
      wakes_.notify_one();
    }
  }

  // Opens and reads the directory, then lets go of it; the subdirectory to
  // go on with, the others queued.
  Directory* Read(unsigned self, Directory* directory, Worker& worker) {
    if (directory->parent != nullptr) {
      directory->fd = openat(directory->parent->fd, directory->name.c_str(), kBelowOpen);
      const int error = errno;
      LetGoOfFd(directory->parent);
      if (directory->fd < 0) {
        Fail(directory, error);
      }
    }
    if (directory->fd >= 0) {
      List(directory, worker);
    }
    return Done(self, directory, worker);
  }

  void List(Directory* directory, Worker& worker) {
    std::string path;  // made at its first image
    for (;;) {
      const auto got = syscall(SYS_getdents64, directory->fd, worker.records.data(), kRecordBytes);
      if (got <= 0) {
        if (got < 0) {
          Fail(directory, errno);
        }
        return;
      }
      for (long at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(worker.records.data() + at);
        at += entry->d_reclen;
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
          continue;
        }
        bool subdirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          struct stat info {};
          subdirectory = fstatat(directory->fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISDIR(info.st_mode);
        }
        if (IsImageName(name)) {
          if (path.empty()) {
            path = PathOf(directory);
            if (path.back() != '/') {
              path += '/';
            }
          }
          worker.output.append(path).append(name) += '\n';
          if (worker.output.size() >= kOutputBlock) {
            Flush(worker.output);
          }
        }
        if (subdirectory) {
          auto* below = new Directory;
          below->parent = directory;
          below->name = name;
          worker.below.push_back(below);
        }
      }
    }
  }

  // Hands on what was found below the directory and lets go of it.
  Directory* Done(unsigned self, Directory* directory, Worker& worker) {
    auto& below = worker.below;
    const auto found = static_cast<int>(below.size());
    Directory* next = nullptr;
    if (found > 0) {
      directory->holds.fetch_add(found, std::memory_order_relaxed);
      directory->fdUsers.fetch_add(found, std::memory_order_relaxed);
      // Counted before any is queued, so that no thief's count reaches 0 first.
      if (found > 1) {
        pending_.fetch_add(found - 1);
      }
      next = below.back();
      below.pop_back();
    }
    if (!below.empty()) {
      {
        auto& own = queues_[self];
        const std::lock_guard lock(own.lock);
        own.directories.insert(own.directories.end(), below.begin(), below.end());
      }
      if (sleepers_.load() > 0) {
        Wake(below.size());
      }
      below.clear();
    }
    if (directory->fd >= 0) {
      LetGoOfFd(directory);
    }
    LetGo(directory);
    if (found == 0 && pending_.fetch_sub(1) == 1) {
      done_ = true;
      Wake(queues_.size());
    }
    return next;
  }

  void Flush(std::string& output) {
    const std::lock_guard lock(writing_);
    for (std::size_t written = 0; written < output.size();) {
      const auto wrote = write(STDOUT_FILENO, output.data() + written, output.size() - written);
      if (wrote < 0 && errno == EINTR) {
        continue;
      }
      if (wrote <= 0) {
        std::perror("floorwalk: write");
        failed_ = true;
        break;
      }
      written += static_cast<std::size_t>(wrote);
    }
    output.clear();
  }

  void Fail(const Directory* directory, int error) {
    failed_ = true;
    const auto message = "floorwalk: " + PathOf(directory) + ": " + std::strerror(error) + "\n";
    const std::lock_guard lock(writing_);
    std::fputs(message.c_str(), stderr);
  }

  std::vector<Queue> queues_;
  std::atomic<long> pending_{1};  // found and not done: the root to begin with
  std::atomic<bool> done_{false};
  std::atomic<int> sleepers_{0};
  std::atomic<std::uint32_t> wakes_{0};
  std::mutex writing_;
  std::atomic<bool> failed_{false};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: floorwalk ROOT\n");
    return 2;
  }
  auto* root = new Directory;
  root->name = argv[1];
  root->fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root->fd < 0) {
    std::fprintf(stderr, "floorwalk: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  Walk walk(Processors());
  walk.Run(root);
  return walk.Failed() ? 1 : 0;
}

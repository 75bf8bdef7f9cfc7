#include "platform/drives/filechannel.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

namespace {

constexpr int kFileOpen = O_CLOEXEC | O_NOCTTY;
constexpr int kCreateNew = O_RDWR | O_CREAT | O_EXCL | kFileOpen;
constexpr int kTemporaryNameTries = 100;

bool IsRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// A short hidden name for a replacement while it is written, new with each
// try (the old name may be as long as a host name can be): the process's
// id, then the try.
constexpr std::string_view kTemporaryPrefix = ".zvsetbmp-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string TemporaryName(int attempt) {
  return std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" + std::to_string(attempt) +
         std::string(kTemporarySuffix);
}

int Duplicate(int fd, UniqueFd& into) {
  into.Reset(fcntl(fd, F_DUPFD_CLOEXEC, 0));
  return into ? 0 : errno;
}

// The process that made name, when it is one of our temporaries.
std::optional<pid_t> MakerOfTemporary(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return std::nullopt;
  }
  name = name.substr(kTemporaryPrefix.size(),
                     name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  int attempt = 0;
  if (error != std::errc() || end == name.data() + name.size() || *end != '-' ||
      std::from_chars(end + 1, name.data() + name.size(), attempt).ptr !=
          name.data() + name.size()) {
    return std::nullopt;
  }
  return pid;
}

// Removes the temporaries that runs killed while they wrote left in the
// directory: ours by their name, made by a process that is gone.
void RemoveLeftTemporaries(int directoryFd) {
  UniqueFd listed;
  if (Duplicate(directoryFd, listed) != 0) {
    return;
  }
  DIR* directory = fdopendir(listed.Get());
  if (directory == nullptr) {
    return;
  }
  listed.Release();
  lseek(dirfd(directory), 0, SEEK_SET);
  while (const dirent* entry = readdir(directory)) {
    const auto maker = MakerOfTemporary(entry->d_name);
    if (maker && *maker != getpid() && kill(*maker, 0) != 0 && errno == ESRCH) {
      unlinkat(dirfd(directory), entry->d_name, 0);
    }
  }
  closedir(directory);
}

}  // namespace

FileChannel::~FileChannel() {
  TakeBack();
}

bool FileChannel::IsMarked(int directoryFd, const std::string& name) const {
  return marked_ && marked_->name == name && IdentityOf(directoryFd) == marked_->directoryIdentity;
}

int FileChannel::Open(int directoryFd, const std::string& name, bool exists) {
  RemoveLeftTemporaries(directoryFd);
  if (exists && IsMarked(directoryFd, name)) {
    return OpenReplacement();
  }
  int fd = -1;
  if (exists) {
    fd = openat(directoryFd, name.c_str(), O_RDWR | kFileOpen);
    readOnly_ = fd < 0 && IsRefused(errno);
    if (readOnly_) {
      fd = openat(directoryFd, name.c_str(), O_RDONLY | kFileOpen);
    }
  } else {
    return OpenCreated(directoryFd, name);
  }
  if (fd < 0) {
    const int error = errno;
    Forget();
    return error;
  }
  file_.Reset(fd);
  if (const int error = Length(lengthAtOpen_); error != 0) {
    Forget();
    return error;
  }
  return 0;
}

// A replacement that cannot be made leaves the old file as it was, no
// longer marked: nothing deletes it later.
int FileChannel::OpenReplacement() {
  Marked replaced = std::move(*marked_);
  marked_.reset();
  return OpenTemporaryFor(std::move(replaced));
}

// The file is made at once, empty, as DOS makes it; what is written reaches
// it whole, as a replacement's content does. A failure removes it.
int FileChannel::OpenCreated(int directoryFd, const std::string& name) {
  UniqueFd created(openat(directoryFd, name.c_str(), kCreateNew, 0666));
  struct stat info {};
  const auto directory = IdentityOf(directoryFd);
  if (!created || fstat(created.Get(), &info) != 0 || !directory) {
    const int error = errno;
    if (created) {
      unlinkat(directoryFd, name.c_str(), 0);
    }
    return error;
  }
  Marked made{{}, *directory, name, info.st_mode, info.st_uid, info.st_gid, {}};
  int error = Duplicate(directoryFd, made.directory);
  if (error == 0) {
    error = OpenTemporaryFor(std::move(made));
  }
  if (error != 0) {
    unlinkat(directoryFd, name.c_str(), 0);
    return error;
  }
  created_ = true;
  return 0;
}

int FileChannel::OpenTemporaryFor(Marked replaced) {
  directory_ = std::move(replaced.directory);  // the replacement's own from here on
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    name_ = TemporaryName(attempt);
    fd = openat(directory_.Get(), name_.c_str(), kCreateNew, 0600);
    if (fd >= 0 || errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    const int error = errno;
    Forget();
    return error;
  }
  file_.Reset(fd);
  replaced_ = std::move(replaced);
  // The owner too, where this user may give it away; then the bits, which
  // a change of owner may clear.
  (void)fchown(fd, replaced_->owner, replaced_->group);
  if (fchmod(fd, replaced_->mode & 07777) != 0) {
    const int error = errno;
    TakeBack();
    return error;
  }
  return 0;
}

int FileChannel::Length(std::uint64_t& length) const {
  struct stat info {};
  if (fstat(file_.Get(), &info) != 0) {
    return errno;
  }
  length = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int FileChannel::Write(std::string_view bytes) {
  if (!bytes.empty()) {
    wrote_ = true;
  }
  while (!bytes.empty()) {
    const auto written = write(file_.Get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int error = errno;
      TakeBack();
      return error;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int FileChannel::Close() {
  if (!file_) {
    return 0;
  }
  // What was written must be on the disk before the file counts as whole.
  if (wrote_ && fsync(file_.Get()) != 0) {
    const int error = errno;
    TakeBack();
    return error;
  }
  if (close(file_.Release()) != 0 && errno != EINTR) {
    const int error = errno;
    TakeBack();
    return error;
  }
  if (replaced_ &&
      renameat(directory_.Get(), name_.c_str(), directory_.Get(), replaced_->name.c_str()) != 0) {
    const int error = errno;
    TakeBack();
    return error;
  }
  Forget();
  return 0;
}

void FileChannel::TakeBack() {
  if (replaced_) {
    unlinkat(directory_.Get(), name_.c_str(), 0);
    if (created_ && wrote_) {
      unlinkat(directory_.Get(), replaced_->name.c_str(), 0);
    }
  } else if (wrote_ && file_) {
    (void)ftruncate(file_.Get(), static_cast<off_t>(lengthAtOpen_));
  }
  Forget();
}

void FileChannel::Forget() {
  file_.Reset();
  readOnly_ = false;
  created_ = false;
  wrote_ = false;
  lengthAtOpen_ = 0;
  directory_.Reset();
  name_.clear();
  replaced_.reset();
}

int FileChannel::Delete(int directoryFd, const std::string& name, std::string subject) {
  if (IsMarked(directoryFd, name)) {
    return ENOENT;
  }
  struct stat info {};
  if (fstatat(directoryFd, name.c_str(), &info, 0) != 0) {
    return errno;
  }
  // DOS refuses to delete a read-only file.
  if (faccessat(directoryFd, name.c_str(), W_OK, AT_EACCESS) != 0) {
    return errno;
  }
  if (info.st_size == 0) {
    return unlinkat(directoryFd, name.c_str(), 0) == 0 ? 0 : errno;
  }
  if (faccessat(directoryFd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    return errno;
  }
  const auto directory = IdentityOf(directoryFd);
  if (!directory) {
    return errno;
  }
  // One file is kept at a time: one marked before is deleted for good.
  if (const int error = DeleteMarked(); error != 0) {
    return error;
  }
  Marked marked{{}, *directory, name, info.st_mode, info.st_uid, info.st_gid, std::move(subject)};
  if (const int error = Duplicate(directoryFd, marked.directory); error != 0) {
    return error;
  }
  marked_ = std::move(marked);
  return 0;
}

const std::string& FileChannel::MarkedSubject() const {
  static const std::string kNone;
  return marked_ ? marked_->subject : kNone;
}

int FileChannel::DeleteMarked() {
  if (!marked_) {
    return 0;
  }
  const int result = unlinkat(marked_->directory.Get(), marked_->name.c_str(), 0) == 0 ? 0 : errno;
  marked_.reset();
  return result == ENOENT ? 0 : result;
}

}  // namespace platform

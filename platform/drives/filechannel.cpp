#include "platform/drives/filechannel.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/drives/filemetadata.h"

namespace platform {

namespace {

// The last part of a name is no link (the links have been followed), and
// opening a FIFO that took its place meanwhile must not wait.
constexpr int kFileOpen = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
constexpr int kOpenTries = 3;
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

// A directory reached through links is held only as a place (O_PATH): one
// that can also be listed and synced, where this user may read it.
UniqueFd Usable(UniqueFd directory) {
  if ((fcntl(directory.Get(), F_GETFL) & O_PATH) == 0) {
    return directory;
  }
  UniqueFd opened(openat(directory.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return opened ? std::move(opened) : std::move(directory);
}

int ReadAll(int fd, std::string& content) {
  content.clear();
  char buffer[65536];
  for (;;) {
    const auto got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(content.size()));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return errno;
    }
    if (got == 0) {
      return 0;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0) {
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Writes content at the start of fd; its position stays.
int WriteAllAt(int fd, std::string_view content) {
  for (std::size_t at = 0; at < content.size();) {
    const auto written =
        pwrite(fd, content.data() + at, content.size() - at, static_cast<off_t>(at));
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0) {
      return errno;
    }
    at += static_cast<std::size_t>(written);
  }
  return 0;
}

// Makes the content of from the whole of to.
int CopyContent(int from, int to) {
  std::string content;
  if (const int error = ReadAll(from, content); error != 0) {
    return error;
  }
  if (ftruncate(to, 0) != 0) {
    return errno;
  }
  return WriteAllAt(to, content);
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

int FileChannel::Open(const DriveRoot& root, int directoryFd, const std::string& name) {
  // The marked file is kept whatever happens now: only a replacement closed
  // whole takes its place.
  replacing_ = IsMarked(directoryFd, name);
  if (replacing_) {
    marked_.reset();
  }
  const int error = OpenFile(root, directoryFd, name);
  if (error != 0) {
    TakeBack();
  }
  return error;
}

int FileChannel::OpenFile(const DriveRoot& root, int directoryFd, const std::string& name) {
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    LinkEnd end;
    if (const int error = FollowLinks(root, directoryFd, name, end); error != 0) {
      return error;
    }
    directory_ = Usable(std::move(end.directory));
    name_ = std::move(end.name);
    RemoveLeftTemporaries(directory_.Get());
    int fd = openat(directory_.Get(), name_.c_str(), O_RDWR | kFileOpen);
    readOnly_ = fd < 0 && IsRefused(errno);
    if (readOnly_) {
      fd = openat(directory_.Get(), name_.c_str(), O_RDONLY | kFileOpen);
    } else if (fd < 0 && errno == ENOENT) {
      fd = openat(directory_.Get(), name_.c_str(), O_RDWR | O_CREAT | O_EXCL | kFileOpen, 0666);
      if (fd < 0 && errno == EEXIST) {
        continue;  // made by another meanwhile: open that one
      }
      created_ = fd >= 0;
    }
    if (fd < 0) {
      return errno;
    }
    file_.Reset(fd);
    if (fstat(fd, &opened_) != 0) {
      return errno;
    }
    return S_ISREG(opened_.st_mode) ? 0 : EEXIST;
  }
  return EEXIST;
}

int FileChannel::Length(std::uint64_t& length) const {
  if (replacing_ && writing_ != Writing::kToTemporary) {
    const off_t reached = writing_ == Writing::kInPlace ? lseek(file_.Get(), 0, SEEK_CUR) : 0;
    if (reached < 0) {
      return errno;
    }
    length = static_cast<std::uint64_t>(reached);
    return 0;
  }
  struct stat info {};
  if (fstat(temporary_ ? temporary_.Get() : file_.Get(), &info) != 0) {
    return errno;
  }
  length = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int FileChannel::BeginWriting() {
  bool inPlace = opened_.st_nlink > 1;  // a new file in its place would split its links
  if (!inPlace) {
    if (const int error = MakeTemporary(inPlace); error != 0) {
      return error;
    }
  }
  if (inPlace) {
    return BeginInPlace();
  }
  writing_ = Writing::kToTemporary;
  return 0;
}

int FileChannel::MakeTemporary(bool& inPlace) {
  temporary_.Reset(openat(directory_.Get(), ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600));
  if (!temporary_ && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
      temporaryName_ = TemporaryName(attempt);
      temporary_.Reset(openat(directory_.Get(), temporaryName_.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | kFileOpen, 0600));
      if (temporary_ || errno != EEXIST) {
        break;
      }
    }
    if (!temporary_) {
      temporaryName_.clear();
    }
  }
  int error = temporary_ ? 0 : errno;
  if (error == 0) {
    error = KeepMetadata(file_.Get(), opened_, temporary_.Get());
  }
  // What is written at the start of a file with content overwrites it there.
  if (error == 0 && !replacing_ && opened_.st_size > 0) {
    error = CopyContent(file_.Get(), temporary_.Get());
  }
  if (error != 0) {
    DropTemporary();
  }
  if (IsRefused(error) || error == ENOTSUP) {
    inPlace = true;
    return 0;
  }
  return error;
}

// The old content is overwritten from the start, never cut first: what was
// not overwritten stays, and putting back the rest takes no room the file
// did not have. A replaced file is cut to its new length at the close.
int FileChannel::BeginInPlace() {
  if (const int error = ReadAll(file_.Get(), saved_); error != 0) {
    return error;
  }
  writing_ = Writing::kInPlace;
  return 0;
}

int FileChannel::PutBack() {
  const off_t reached = lseek(file_.Get(), 0, SEEK_CUR);
  if (reached < 0) {
    return errno;
  }
  const auto overwritten = std::min(saved_.size(), static_cast<std::size_t>(reached));
  if (const int error = WriteAllAt(file_.Get(), std::string_view(saved_).substr(0, overwritten));
      error != 0) {
    return error;
  }
  return ftruncate(file_.Get(), static_cast<off_t>(saved_.size())) == 0 ? 0 : errno;
}

int FileChannel::Write(std::string_view bytes) {
  if (bytes.empty()) {
    return 0;
  }
  if (writing_ == Writing::kNotBegun) {
    if (const int error = BeginWriting(); error != 0) {
      TakeBack();
      return error;
    }
  }
  const int fd = writing_ == Writing::kToTemporary ? temporary_.Get() : file_.Get();
  if (const int error = WriteAll(fd, bytes); error != 0) {
    TakeBack();
    return error;
  }
  return 0;
}

// An unnamed temporary is given one of our hidden names, to take the
// file's name from (a link cannot replace a name).
int FileChannel::NameTemporary() {
  const std::string self = "/proc/self/fd/" + std::to_string(temporary_.Get());
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const std::string name = TemporaryName(attempt);
    int linked = linkat(AT_FDCWD, self.c_str(), directory_.Get(), name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {  // no /proc: where this user may link by descriptor
      linked = linkat(temporary_.Get(), "", directory_.Get(), name.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      temporaryName_ = name;
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
  }
  return EEXIST;
}

int FileChannel::PutInPlace() {
  // What was written must be on the disk before the file counts as whole.
  if (fsync(temporary_.Get()) != 0) {
    return errno;
  }
  if (temporaryName_.empty()) {
    if (const int error = NameTemporary(); error != 0) {
      return error;
    }
  }
  // The old file is let go first: a FUSE file system keeps one replaced
  // while open under a hidden name of its own until it is closed.
  file_.Reset();
  if (renameat(directory_.Get(), temporaryName_.c_str(), directory_.Get(), name_.c_str()) != 0) {
    return errno;
  }
  temporaryName_.clear();
  (void)fsync(directory_.Get());  // the new name on the disk too, where it can be asked
  return 0;
}

int FileChannel::Close() {
  if (!file_) {
    return 0;
  }
  int error = 0;
  if (replacing_ && writing_ == Writing::kNotBegun) {
    error = BeginWriting();  // an empty file takes the old one's place
  }
  if (error == 0 && writing_ == Writing::kToTemporary) {
    error = PutInPlace();
  } else if (error == 0 && writing_ == Writing::kInPlace) {
    const off_t reached = lseek(file_.Get(), 0, SEEK_CUR);
    if (reached < 0 || (replacing_ && ftruncate(file_.Get(), reached) != 0) ||
        fsync(file_.Get()) != 0) {
      error = errno;
    }
  }
  if (error != 0) {
    TakeBack();
    return error;
  }
  Forget();
  return 0;
}

void FileChannel::DropTemporary() {
  if (!temporaryName_.empty()) {
    unlinkat(directory_.Get(), temporaryName_.c_str(), 0);
    temporaryName_.clear();
  }
  temporary_.Reset();
}

void FileChannel::TakeBack() {
  DropTemporary();
  if (writing_ == Writing::kInPlace && PutBack() == 0) {
    (void)fsync(file_.Get());
  }
  if (created_) {
    unlinkat(directory_.Get(), name_.c_str(), 0);
  }
  Forget();
}

void FileChannel::Forget() {
  file_.Reset();
  opened_ = {};
  readOnly_ = false;
  created_ = false;
  replacing_ = false;
  writing_ = Writing::kNotBegun;
  directory_.Reset();
  name_.clear();
  temporary_.Reset();
  temporaryName_.clear();
  saved_.clear();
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
  const auto directory = IdentityOf(directoryFd);
  if (!directory) {
    return errno;
  }
  // One file is kept at a time: one marked before is deleted for good.
  if (const int error = DeleteMarked(); error != 0) {
    return error;
  }
  Marked marked{{}, *directory, name, std::move(subject)};
  marked.directory.Reset(fcntl(directoryFd, F_DUPFD_CLOEXEC, 0));
  if (!marked.directory) {
    return errno;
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

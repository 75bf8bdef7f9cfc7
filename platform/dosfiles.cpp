#include "platform/dosfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <span>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/doserror.h"
#include "platform/dosname.h"
#include "platform/dospath.h"
#include "platform/hostdir.h"
#include "platform/hosterror.h"
#include "platform/pseudomounts.h"
#include "platform/uniquefd.h"
#include "platform/wildcard.h"

namespace platform {

namespace {

// Directory descriptors kept open along a deep walk; those further up are
// opened again by path when the walk climbs back to them.
constexpr std::size_t kKeptDirectoryFds = 48;
constexpr std::size_t kDirentBufferWords = 8192;  // 64 KiB of raw records
constexpr int kSearchedBits = kAttrHidden | kAttrSystem | kAttrDirectory;
constexpr int kDirectoryOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

[[noreturn]] void Fail(const char* text, std::string subject) {
  throw DosError(text, std::move(subject));
}

// One directory of a drive's current path, with what has been read of it.
struct Level {
  std::string dosName;  // empty at the root
  std::string hostPath;
  UniqueFd fd;
  std::shared_ptr<const DirListing> listing;

  Level Uncached() const { return Level{dosName, hostPath, {}, {}}; }
  // The NUL-terminated host name at the end of hostPath.
  const char* HostName(std::size_t length) const {
    return hostPath.c_str() + (hostPath.size() - length);
  }
};

struct Drive {
  char letter = 'C';
  std::string hostRoot;
  std::vector<Level> levels;  // the root, then each directory of the current path

  std::string Name() const { return {letter, ':'}; }
  bool Ready() const {
    struct stat info {};
    return stat(hostRoot.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  void DropCache() {
    for (auto& level : levels) {
      level.fd.Reset();
      level.listing.reset();
    }
  }
  // The current path without anything read of it.
  std::vector<Level> UncachedPath() const {
    std::vector<Level> path;
    for (const auto& level : levels) {
      path.push_back(level.Uncached());
    }
    return path;
  }
};

// Where a walk along a path has got to: the first `kept` levels of the path
// it started from, then the levels it entered.
struct WalkEnd {
  std::size_t kept = 0;
  std::vector<Level> added;

  Level& Directory(std::vector<Level>& from) {
    return added.empty() ? from[kept - 1] : added.back();
  }
  bool AtRoot() const { return kept == 1 && added.empty(); }
};

std::string HostRootOf(const std::filesystem::path& directory) {
  std::error_code error;
  auto root = std::filesystem::weakly_canonical(directory, error);
  if (error) {
    root = std::filesystem::absolute(directory, error).lexically_normal();
  }
  auto text = root.string();
  while (text.size() > 1 && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

bool IsDotOrDotDot(std::string_view component) {
  return component == "." || component == "..";
}

}  // namespace

struct DosFiles::State {
  std::vector<Drive> drives;
  std::size_t current = 0;
  PseudoMounts mounts;
  std::vector<std::uint64_t> direntBuffer = std::vector<std::uint64_t>(kDirentBufferWords);

  struct Search {
    std::shared_ptr<const DirListing> listing;  // none when no search is under way
    std::string pattern;
    int mask = 0;
    std::size_t next = 0;
    int dotsLeft = 0;  // "." and ".." still to give
  } search;

  UniqueFd file;
  std::string fileSubject;
  bool fileReadOnly = false;

  Drive& Current() { return drives[current]; }

  Drive& DriveFor(std::optional<char> letter) {
    if (!letter) {
      return Current();
    }
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [&](const Drive& drive) { return drive.letter == *letter; });
    if (found == drives.end()) {
      Fail("Device unavailable", {*letter, ':'});
    }
    return *found;
  }

  void DropAllCaches() {
    for (auto& drive : drives) {
      drive.DropCache();
    }
  }

  [[noreturn]] void Raise(const Drive& drive, int error, HostOperation operation,
                          std::string subject) const {
    const bool ready = !IsMissingPath(error) || drive.Ready();
    Fail(DosErrorText(error, operation, ready), std::move(subject));
  }

  // The DOS path a failure concerns: path on drive, made absolute.
  static std::string SubjectOf(const Drive& drive, const DosPath& path) {
    std::string subject = drive.Name();
    if (!path.absolute) {
      for (std::size_t i = 1; i < drive.levels.size(); ++i) {
        subject += '\\';
        subject += drive.levels[i].dosName;
      }
    }
    for (const auto component : path.components) {
      subject += '\\';
      subject += DosUpper(component);
    }
    if (subject.size() == 2) {
      subject += '\\';
    }
    return subject;
  }

  int Fd(const Drive& drive, Level& level, const std::string& subject) const {
    if (!level.fd) {
      const int fd = open(level.hostPath.c_str(), kDirectoryOpen);
      if (fd < 0) {
        Raise(drive, errno, HostOperation::kEnterDirectory, subject);
      }
      level.fd.Reset(fd);
    }
    return level.fd.Get();
  }

  const std::shared_ptr<const DirListing>& Listing(const Drive& drive, Level& level,
                                                   const std::string& subject) {
    if (!level.listing) {
      auto listing = std::make_shared<DirListing>();
      const int error = listing->Read(Fd(drive, level, subject), level.hostPath, mounts,
                                      std::span<std::uint64_t>(direntBuffer));
      if (error != 0) {
        Raise(drive, error, HostOperation::kEnterDirectory, subject);
      }
      level.listing = std::move(listing);
    }
    return level.listing;
  }

  // Walks components from the directory at the end of `from` (from its root
  // when absolute); `from` itself only gains what is read on the way.
  WalkEnd Walk(const Drive& drive, std::vector<Level>& from, bool absolute,
               std::span<const std::string_view> components, const std::string& subject) {
    WalkEnd end{absolute ? 1 : from.size(), {}};
    for (const auto component : components) {
      if (component == ".") {
        continue;
      }
      if (component == "..") {
        if (!end.added.empty()) {
          end.added.pop_back();
        } else if (end.kept > 1) {
          --end.kept;
        } else {
          Fail("Path not found", subject);
        }
        continue;
      }
      Level& parent = end.Directory(from);
      const auto& listing = *Listing(drive, parent, subject);
      const auto* entry = listing.Resolve(component);
      if (entry == nullptr || (entry->attribute & kAttrDirectory) == 0) {
        Fail("Path not found", subject);
      }
      const auto hostName = listing.HostName(*entry);
      Level child{
          std::string(listing.DosName(*entry)), HostChildPath(parent.hostPath, hostName), {}, {}};
      const int fd =
          openat(Fd(drive, parent, subject), child.HostName(hostName.size()), kDirectoryOpen);
      if (fd < 0) {
        Raise(drive, errno, HostOperation::kEnterDirectory, subject);
      }
      child.fd.Reset(fd);
      end.added.push_back(std::move(child));
    }
    return end;
  }

  // A file named on the DOS side: its directory, freshly read, and the
  // listed entry for its name if there is one.
  struct NamedFile {
    Drive* drive = nullptr;
    std::vector<Level> path;
    WalkEnd end;
    std::string_view name;
    std::string subject;
    const DirListing::Entry* entry = nullptr;
    Level& Directory() { return end.Directory(path); }
  };

  NamedFile FindNamedFile(std::string_view text) {
    const auto afterDrive = AfterDrive(text);
    if (afterDrive.empty()) {
      Fail("Bad file name or number", std::string(text));
    }
    if (HasBadNameCharacter(afterDrive)) {
      Fail("Bad file name", std::string(text));
    }
    const auto dosPath = ParseDosPath(text);
    NamedFile named;
    named.drive = &DriveFor(dosPath.drive);
    named.subject = SubjectOf(*named.drive, dosPath);
    if (dosPath.components.empty() || IsDotOrDotDot(dosPath.components.back())) {
      Fail("Path/File access error", named.subject);
    }
    const std::span<const std::string_view> components(dosPath.components);
    named.name = components.back();
    named.path = named.drive->UncachedPath();
    named.end = Walk(*named.drive, named.path, dosPath.absolute,
                     components.first(components.size() - 1), named.subject);
    named.entry = Listing(*named.drive, named.Directory(), named.subject)->Resolve(named.name);
    if (named.entry != nullptr && (named.entry->attribute & kAttrDirectory) != 0) {
      Fail("Path/File access error", named.subject);
    }
    return named;
  }

  std::optional<DirEntry> NextFound() {
    auto& s = search;
    if (!s.listing) {
      return std::nullopt;
    }
    while (s.dotsLeft > 0) {
      const std::string_view dots = s.dotsLeft-- == 2 ? "." : "..";
      if (MatchesWildcard(s.pattern, dots)) {
        return DirEntry{kAttrDirectory, dots};
      }
    }
    const auto& entries = s.listing->Entries();
    while (s.next < entries.size()) {
      const auto& entry = entries[s.next++];
      const auto name = s.listing->DosName(entry);
      if (entry.shown && (entry.attribute & kSearchedBits & ~s.mask) == 0 &&
          MatchesWildcard(s.pattern, name)) {
        return DirEntry{entry.attribute, name};
      }
    }
    s = {};
    return std::nullopt;
  }

  void StartAt(const std::filesystem::path& hostWorkingDirectory) {
    const std::filesystem::path start = HostRootOf(hostWorkingDirectory);
    std::optional<std::size_t> best;
    std::filesystem::path below;
    for (std::size_t i = 0; i < drives.size(); ++i) {
      const auto relative = start.lexically_relative(drives[i].hostRoot);
      const bool holds = !relative.empty() && *relative.begin() != "..";
      if (holds && (!best || drives[i].hostRoot.size() > drives[*best].hostRoot.size())) {
        best = i;
        below = relative;
      }
    }
    current = best.value_or(0);
    auto& levels = Current().levels;
    for (const auto& component : below) {
      const auto name = component.string();
      if (name == ".") {
        continue;
      }
      std::string dosName;
      if (!AppendDosName(name, dosName)) {
        levels.resize(1);
        return;
      }
      auto hostPath = HostChildPath(levels.back().hostPath, name);
      levels.push_back(Level{std::move(dosName), std::move(hostPath), {}, {}});
    }
  }
};

DosFiles::DosFiles(std::vector<DriveMapping> drives,
                   const std::filesystem::path& hostWorkingDirectory)
    : state_(std::make_unique<State>()) {
  if (drives.empty()) {
    throw std::invalid_argument("no DOS drive to run on");
  }
  state_->mounts = PseudoMounts::OfThisProcess();
  for (const auto& mapping : drives) {
    Drive drive;
    drive.letter = DosUpper(mapping.letter);
    drive.hostRoot = HostRootOf(mapping.hostDirectory);
    drive.levels.push_back(Level{{}, drive.hostRoot, {}, {}});
    state_->drives.push_back(std::move(drive));
  }
  state_->StartAt(hostWorkingDirectory);
}

DosFiles::~DosFiles() = default;

void DosFiles::ChangeDrive(std::string_view drive) {
  if (drive.empty()) {
    return;
  }
  const char letter = DosUpper(drive.front());
  if (letter < 'A' || letter > 'Z') {
    Fail("Illegal function call", std::string(drive));
  }
  auto& target = state_->DriveFor(letter);
  const auto index = static_cast<std::size_t>(&target - state_->drives.data());
  if (index != state_->current) {
    state_->DropAllCaches();
    state_->current = index;
  }
}

void DosFiles::ChangeDirectory(std::string_view path) {
  auto& s = *state_;
  const auto dosPath = ParseDosPath(path);
  auto& drive = s.DriveFor(dosPath.drive);
  const auto subject = State::SubjectOf(drive, dosPath);
  if (path.empty()) {
    Fail("Path not found", subject);
  }
  const bool onCurrentDrive = &drive == &s.Current();
  if (!onCurrentDrive || dosPath.absolute) {
    drive.DropCache();
  }
  auto end = s.Walk(drive, drive.levels, dosPath.absolute, dosPath.components, subject);
  s.Fd(drive, end.Directory(drive.levels), subject);  // the directory is there to enter
  drive.levels.erase(drive.levels.begin() + static_cast<std::ptrdiff_t>(end.kept),
                     drive.levels.end());
  std::move(end.added.begin(), end.added.end(), std::back_inserter(drive.levels));
  if (!onCurrentDrive) {
    drive.DropCache();
  }
  for (std::size_t i = 0; i + kKeptDirectoryFds < drive.levels.size(); ++i) {
    drive.levels[i].fd.Reset();
  }
}

std::string DosFiles::CurrentDirectory() const {
  const auto& drive = state_->drives[state_->current];
  std::string text = drive.Name();
  for (std::size_t i = 1; i < drive.levels.size(); ++i) {
    text += '\\';
    text += drive.levels[i].dosName;
  }
  if (drive.levels.size() == 1) {
    text += '\\';
  }
  return text;
}

std::optional<DirEntry> DosFiles::FindFirst(std::string_view pattern, int mask) {
  auto& s = *state_;
  s.search = {};
  const auto split = pattern.find_last_of("\\/");
  const auto directoryLength = split != std::string_view::npos               ? split + 1
                               : AfterDrive(pattern).size() < pattern.size() ? 2
                                                                             : 0;
  const auto directory = pattern.substr(0, directoryLength);
  const auto names = pattern.substr(directoryLength);
  if (names.empty()) {
    return std::nullopt;
  }
  std::shared_ptr<const DirListing> listing;
  bool atRoot = false;
  if (directory.empty()) {
    auto& drive = s.Current();
    const auto subject = CurrentDirectory();
    listing = s.Listing(drive, drive.levels.back(), subject);
    atRoot = drive.levels.size() == 1;
  } else {
    const auto dosPath = ParseDosPath(directory);
    auto& drive = s.DriveFor(dosPath.drive);
    const auto subject = State::SubjectOf(drive, dosPath);
    auto path = drive.UncachedPath();
    auto end = s.Walk(drive, path, dosPath.absolute, dosPath.components, subject);
    listing = s.Listing(drive, end.Directory(path), subject);
    atRoot = end.AtRoot();
  }
  s.search.listing = std::move(listing);
  s.search.pattern = DosUpper(names);
  s.search.mask = mask;
  s.search.dotsLeft = (mask & kAttrDirectory) != 0 && !atRoot ? 2 : 0;
  return s.NextFound();
}

std::optional<DirEntry> DosFiles::FindNext() {
  return state_->NextFound();
}

void DosFiles::OpenBinary(std::string_view name) {
  auto& s = *state_;
  if (s.file) {
    Fail("File already open", std::string(name));
  }
  auto file = s.FindNamedFile(name);
  const int directoryFd = s.Fd(*file.drive, file.Directory(), file.subject);
  bool readOnly = false;
  int fd = -1;
  if (file.entry != nullptr) {
    const auto hostName = std::string(file.Directory().listing->HostName(*file.entry));
    fd = openat(directoryFd, hostName.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
      fd = openat(directoryFd, hostName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
      readOnly = true;
    }
  } else {
    const auto hostName = Cp437ToUtf8(file.name);
    fd = openat(directoryFd, hostName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                0666);
    if (fd >= 0) {
      s.DropAllCaches();
    }
  }
  if (fd < 0) {
    s.Raise(*file.drive, errno, HostOperation::kOpenFile, file.subject);
  }
  s.file.Reset(fd);
  s.fileSubject = std::move(file.subject);
  s.fileReadOnly = readOnly;
}

std::uint32_t DosFiles::FileLength() {
  auto& s = *state_;
  if (!s.file) {
    Fail("Bad file name or number", {});
  }
  struct stat info {};
  if (fstat(s.file.Get(), &info) != 0) {
    Fail(DosErrorText(errno, HostOperation::kWriteFile, true), s.fileSubject);
  }
  constexpr auto kMost = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint64_t>(info.st_size) > kMost
             ? kMost
             : static_cast<std::uint32_t>(info.st_size);
}

void DosFiles::WriteBytes(std::string_view bytes) {
  auto& s = *state_;
  if (!s.file) {
    Fail("Bad file name or number", {});
  }
  if (s.fileReadOnly) {
    Fail("Path/File access error", s.fileSubject);
  }
  while (!bytes.empty()) {
    const auto written = write(s.file.Get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail(DosErrorText(errno, HostOperation::kWriteFile, true), s.fileSubject);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void DosFiles::CloseFile() {
  auto& s = *state_;
  if (!s.file) {
    return;
  }
  if (close(s.file.Release()) != 0 && errno != EINTR) {
    Fail(DosErrorText(errno, HostOperation::kWriteFile, true), s.fileSubject);
  }
}

void DosFiles::DeleteFile(std::string_view name) {
  auto& s = *state_;
  auto file = s.FindNamedFile(name);
  if (file.entry == nullptr) {
    Fail("File not found", file.subject);
  }
  const auto hostName = std::string(file.Directory().listing->HostName(*file.entry));
  if (unlinkat(s.Fd(*file.drive, file.Directory(), file.subject), hostName.c_str(), 0) != 0) {
    s.Raise(*file.drive, errno, HostOperation::kDeleteFile, file.subject);
  }
  s.DropAllCaches();
}

}  // namespace platform

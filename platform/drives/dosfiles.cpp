#include "platform/drives/dosfiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/dos/dosdevices.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosname.h"
#include "platform/dos/dospath.h"
#include "platform/dos/hosterror.h"
#include "platform/dos/shortnames.h"
#include "platform/dos/wildcard.h"
#include "platform/drives/directorywalker.h"
#include "platform/drives/dosdrive.h"
#include "platform/drives/drivelinks.h"
#include "platform/drives/filechannel.h"
#include "platform/host/descriptorbudget.h"
#include "platform/host/hostdir.h"
#include "platform/host/hostidentity.h"
#include "platform/host/hostpath.h"
#include "platform/host/pseudomounts.h"
#include "platform/system/workerthreads.h"

namespace platform {

namespace {

constexpr int kSearchedBits = kAttrHidden | kAttrSystem | kAttrDirectory;

// Where a search pattern's directory part ends ("C:\WINDOWS\*.BMP", "C:*.*").
std::size_t DirectoryPartLength(std::string_view pattern) {
  const auto separator = pattern.find_last_of("\\/");
  if (separator != std::string_view::npos) {
    return separator + 1;
  }
  return pattern.size() - AfterDrive(pattern).size();
}

// A file named on the DOS side: its directory, freshly read, and the listed
// entry for its name if there is one.
struct NamedFile {
  NamedFile() = default;
  NamedFile(const NamedFile&) = delete;
  NamedFile& operator=(const NamedFile&) = delete;

  DosDrive* drive = nullptr;
  DirectoryPath path;
  WalkEnd end;
  std::string_view name;
  std::string subject;
  std::shared_ptr<const DirListing> listing;
  const DirListing::Entry* entry = nullptr;

  SubjectText Subject() const {
    return [this] { return subject; };
  }
  std::string HostName() const { return std::string(listing->HostName(*entry)); }
};

}  // namespace

struct DosFiles::State {
  State(PseudoMounts mounts, DirectoryWalker::Options options)
      : beforeOpening(options.beforeOpening),
        emulator(options.emulator),
        longestPath(LongestDosPath(options.emulator)),
        walker(std::move(mounts), std::move(options)) {}

  std::function<void(std::string_view)> beforeOpening;
  DosEmulator emulator;     // whose names and limits DOS has
  std::size_t longestPath;  // the longest whole DOS path it opens

  // Before the drives: the directories they hold count against its readers'
  // budget while they live.
  DirectoryWalker walker;
  std::vector<DosDrive> drives;
  std::size_t current = 0;  // only the current drive keeps what a walk has read

  struct Search {
    std::shared_ptr<const DirListing> listing;  // none when no search is under way
    WildcardPattern pattern;
    int mask = 0;
    std::size_t next = 0;
    int dotsLeft = 0;                 // "." and ".." still to give
    std::size_t directoryLength = 0;  // of the searched directory's whole DOS path
  } search;

  FileChannel channel;
  std::string fileSubject;

  DosDrive& Current() { return drives[current]; }

  DosDrive& DriveFor(std::optional<char> letter) {
    if (!letter) {
      return Current();
    }
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [&](const DosDrive& drive) { return drive.letter == *letter; });
    if (found == drives.end()) {
      RaiseDosError(DosErrorCode::kDeviceUnavailable, {*letter, ':'});
    }
    return *found;
  }

  // What has been read of the host is kept only along the current drive's
  // current path (each directory's descriptor and listing, and what is read
  // ahead below it), and only while the program walks down and up from one
  // directory to the next: a change of drive, an absolute change of
  // directory (every scan starts with one, at "\"), a change of directory
  // on another drive and a file the program creates or deletes drop it. A
  // search or a file named with a directory reads that directory afresh.
  bool KeepsCache(const DosDrive& drive, const DosPath& path) {
    return &drive == &Current() && !path.absolute;
  }
  void DropCache(DosDrive& drive) { walker.Forget(drive); }
  void DropAllCaches() {
    for (auto& drive : drives) {
      DropCache(drive);
    }
  }

  // A path longer than DOS takes names nothing DOS reaches.
  void CheckPathLimit(const DosDrive& drive, std::string_view text,
                      const SubjectText& subject) const {
    if (!WithinDosPathLimit(text, drive.pathText, emulator)) {
      RaiseDosError(DosErrorCode::kPathNotFound, subject());
    }
  }

  // The checks a file name passes before any directory is read: fills
  // named's drive, subject and name, and gives the path.
  DosPath CheckFileName(std::string_view text, NamedFile& named) {
    const auto afterDrive = AfterDrive(text);
    if (afterDrive.empty() || afterDrive.ends_with('\\') || afterDrive.ends_with('/')) {
      RaiseDosError(DosErrorCode::kBadFileNameOrNumber, std::string(text));
    }
    if (HasBadNameCharacter(afterDrive)) {
      RaiseDosError(DosErrorCode::kBadFileName, std::string(text));
    }
    const auto dosPath = ParseDosPath(text);
    named.drive = &DriveFor(dosPath.drive);
    named.subject = named.drive->SubjectOf(dosPath);
    CheckPathLimit(*named.drive, text, named.Subject());
    if (dosPath.components.empty() || IsDotOrDotDot(dosPath.components.back())) {
      RaiseDosError(DosErrorCode::kPathFileAccessError, named.subject);
    }
    named.name = dosPath.components.back();
    return dosPath;
  }

  // Fills named, which holds the walk along its path and so stays in place.
  void FindNamedFile(std::string_view text, NamedFile& named) {
    const auto dosPath = CheckFileName(text, named);
    const std::span<const std::string_view> components(dosPath.components);
    named.path = walker.Fresh(*named.drive);
    named.end = DirectoryWalker::From(named.path, dosPath.absolute);
    walker.Walk(*named.drive, named.end, components.first(components.size() - 1), named.Subject());
    named.listing = walker.Listing(*named.drive, named.end, named.end.Last(), named.Subject());
    Resolve(named);
  }

  // named's entry in its listing; a directory is refused.
  static void Resolve(NamedFile& named) {
    named.entry = named.listing->Resolve(named.name);
    if (named.entry != nullptr && (named.entry->attribute & kAttrDirectory) != 0) {
      RaiseDosError(DosErrorCode::kPathFileAccessError, named.subject);
    }
  }

  // FindNamedFile for a file that must exist: its directory's descriptor.
  int FindExistingFile(std::string_view text, NamedFile& named) {
    FindNamedFile(text, named);
    if (named.entry == nullptr) {
      RaiseDosError(DosErrorCode::kFileNotFound, named.subject);
    }
    return walker.Fd(*named.drive, named.end, named.end.Last(), named.Subject());
  }

  // Opens the file hostName in directoryFd to read, a link followed as far
  // as it stays on the drive; 0 or the errno of the failure.
  int OpenFileToRead(const DosDrive& drive, int directoryFd, const std::string& hostName,
                     UniqueFd& fd) const {
    if (beforeOpening) {
      beforeOpening(hostName);
    }
    LinkEnd end;
    if (const int error = FollowLinks(drive.Root(), directoryFd, hostName, end); error != 0) {
      return error;
    }
    fd.Reset(openat(end.directory.Get(), end.name.c_str(),
                    O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    return fd ? 0 : errno;
  }

  // Opens, into fd, the file found where the walk found it: 0, or the errno
  // of the failure to open it there, ENOENT also when its directory is not
  // the one found any more and EISDIR when the file is a directory now.
  int OpenFound(const DosDrive& drive, const FoundFile& found, UniqueFd& fd) const {
    UniqueFd directory;
    if (OpenBelowRoot(drive.Root(), found.directory->belowRoot, directory) != 0 ||
        IdentityOf(directory.Get()) != found.directory->identity) {
      return ENOENT;
    }
    if (const int error = OpenFileToRead(drive, directory.Get(), found.hostName, fd); error != 0) {
      return error;
    }
    struct stat opened {};
    if (fstat(fd.Get(), &opened) != 0) {
      return errno;
    }
    return S_ISDIR(opened.st_mode) ? EISDIR : 0;
  }

  std::optional<DirEntry> NextFound() {
    auto& s = search;
    if (!s.listing) {
      return std::nullopt;
    }
    while (s.dotsLeft > 0) {
      const std::string_view dots = s.dotsLeft-- == 2 ? "." : "..";
      if (s.pattern.Matches(dots)) {
        return DirEntry{kAttrDirectory, dots, dots};
      }
    }
    const auto& entries = s.listing->Entries();
    while (s.next < entries.size()) {
      const auto& entry = entries[s.next++];
      const auto name = s.listing->DosName(entry);
      // An entry whose whole path is longer than DOS opens is not shown.
      if ((entry.attribute & kSearchedBits & ~s.mask) == 0 && s.pattern.Matches(name) &&
          DosChildPathLength(s.directoryLength, name.size()) <= longestPath) {
        return DirEntry{entry.attribute, name, s.listing->HostName(entry)};
      }
    }
    s = {};
    return std::nullopt;
  }

  void StartAt(const std::filesystem::path& hostWorkingDirectory) {
    const std::filesystem::path start = CanonicalHostPath(hostWorkingDirectory);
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
    auto& drive = Current();
    for (const auto& component : below) {
      const auto name = component.string();
      if (name != "." && !EnterAtStart(drive, name)) {
        drive.SetPath(1, {});
        break;
      }
    }
    DropCache(drive);
  }

  // Enters the host directory name if DOS reaches it by the name it shows.
  bool EnterAtStart(DosDrive& drive, const std::string& name) {
    std::string dosName;
    std::uint64_t inode = 0;
    auto end = DirectoryWalker::From(drive.levels, false);
    try {
      const auto listing = walker.Listing(drive, end, end.Last(), [] { return std::string(); });
      const auto* entry = listing->FindHostName(name);
      if (entry == nullptr || (entry->attribute & kAttrDirectory) == 0) {
        return false;
      }
      dosName = listing->DosName(*entry);
      inode = entry->inode;
      if (DosChildPathLength(drive.CurrentDirectory().size(), dosName.size()) > longestPath) {
        return false;
      }
    } catch (const DosError&) {
      return false;
    }
    DirectoryPath entered;
    entered.push_back(walker.FreshBelow(drive, name, dosName));
    entered.back()->listedInode = inode;
    drive.SetPath(drive.levels.size(), std::move(entered));
    return true;
  }
};

DosFiles::DosFiles(std::vector<DriveMapping> drives,
                   const std::filesystem::path& hostWorkingDirectory, HostReading reading)
    : state_(std::make_unique<State>(
          PseudoMounts::OfThisProcess(),
          DirectoryWalker::Options{reading.readerThreads.value_or(UsableProcessors()),
                                   DescriptorBudget::OfThisProcess(),
                                   std::move(reading.beforeOpening),
                                   std::move(reading.beforeReaderTurn), reading.emulator})) {
  if (drives.empty()) {
    throw std::invalid_argument("no DOS drive to run on");
  }
  for (const auto& mapping : drives) {
    auto& drive =
        state_->drives.emplace_back(DosDrive::Mapped(mapping.letter, mapping.hostDirectory));
    drive.levels = state_->walker.Fresh(drive);
  }
  state_->StartAt(hostWorkingDirectory);
}

DosFiles::~DosFiles() = default;

void DosFiles::SetPatience(std::function<void()> patience) {
  state_->walker.SetPatience(std::move(patience));
}

void DosFiles::ChangeDrive(std::string_view drive) {
  if (drive.empty()) {
    return;
  }
  const char letter = DosUpper(drive.front());
  if (letter < 'A' || letter > 'Z') {
    RaiseDosError(DosErrorCode::kIllegalFunctionCall, std::string(drive));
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
  const SubjectText subject = [&] { return drive.SubjectOf(dosPath); };
  if (path.empty()) {
    RaiseDosError(DosErrorCode::kPathNotFound, subject());
  }
  s.CheckPathLimit(drive, path, subject);
  const bool keepsCache = s.KeepsCache(drive, dosPath);
  if (!keepsCache) {
    s.DropCache(drive);
  }
  auto end = DirectoryWalker::From(drive.levels, dosPath.absolute);
  s.walker.Walk(drive, end, dosPath.components, subject);
  s.walker.Enter(drive, std::move(end), subject);
  if (&drive != &s.Current()) {
    s.DropCache(drive);
  }
}

std::string DosFiles::CurrentDirectory() const {
  return state_->drives[state_->current].CurrentDirectory();
}

std::string DosFiles::CurrentHostDirectory() const {
  return state_->drives[state_->current].CurrentHostDirectory();
}

std::string DosFiles::HostDirectoryOf(std::string_view drive) const {
  return state_->DriveFor(ParseDosPath(drive).drive).hostRoot;
}

std::string DosFiles::FullPath(std::string_view name) const {
  const auto dosPath = ParseDosPath(name);
  return state_->DriveFor(dosPath.drive).FullPathOf(dosPath);
}

std::optional<DirEntry> DosFiles::FindFirst(std::string_view pattern, int mask) {
  auto& s = *state_;
  s.search = {};
  // A search must not show a deleted file: one kept for its replacement goes now.
  std::string marked = s.channel.MarkedSubject();
  if (const int error = s.channel.DeleteMarked(); error != 0) {
    RaiseDosError(DosErrorCodeOf(error, HostOperation::kDeleteFile, true), std::move(marked));
  }
  const auto directory = pattern.substr(0, DirectoryPartLength(pattern));
  const auto names = pattern.substr(directory.size());
  if (names.empty()) {
    return std::nullopt;
  }
  std::shared_ptr<const DirListing> listing;
  bool atRoot = false;
  std::size_t directoryLength = 0;
  if (directory.empty()) {
    auto& drive = s.Current();
    auto end = DirectoryWalker::From(drive.levels, false);
    listing = s.walker.Listing(
        drive, end, end.Last(), [&] { return drive.CurrentDirectory(); }, true);
    atRoot = drive.levels.size() == 1;
    directoryLength = drive.Name().size() + std::max<std::size_t>(drive.pathText.size(), 1);
  } else {
    const auto dosPath = ParseDosPath(directory);
    auto& drive = s.DriveFor(dosPath.drive);
    const SubjectText subject = [&] { return drive.SubjectOf(dosPath); };
    s.CheckPathLimit(drive, directory, subject);
    directoryLength = drive.FullPathOf(dosPath).size();
    auto path = s.walker.Fresh(drive);
    auto end = DirectoryWalker::From(path, dosPath.absolute);
    s.walker.Walk(drive, end, dosPath.components, subject);
    listing = s.walker.Listing(drive, end, end.Last(), subject);
    atRoot = end.AtRoot();
  }
  s.search.listing = std::move(listing);
  s.search.pattern = WildcardPattern(DosUpper(names));
  s.search.mask = mask;
  s.search.dotsLeft = (mask & kAttrDirectory) != 0 && !atRoot ? 2 : 0;
  s.search.directoryLength = directoryLength;
  return s.NextFound();
}

std::optional<DirEntry> DosFiles::FindNext() {
  return state_->NextFound();
}

void DosFiles::OpenBinary(std::string_view name) {
  auto& s = *state_;
  if (s.channel.IsOpen()) {
    RaiseDosError(DosErrorCode::kFileAlreadyOpen, std::string(name));
  }
  NamedFile file;
  s.FindNamedFile(name, file);
  const int directoryFd = s.walker.Fd(*file.drive, file.end, file.end.Last(), file.Subject());
  const bool exists = file.entry != nullptr;
  std::string hostName;
  if (exists) {
    hostName = file.HostName();
  } else if (auto lookupName = DosLookupName(file.name)) {
    // A device's name opens the device, never a file of that name.
    if (IsDosDeviceName(*lookupName)) {
      RaiseDosError(DosErrorCode::kBadFileName, file.subject);
    }
    hostName = std::move(*lookupName);
  } else {
    RaiseDosError(DosErrorCode::kPathNotFound, file.subject);
  }
  if (const int error = s.channel.Open(file.drive->Root(), directoryFd, hostName); error != 0) {
    file.drive->RaiseHostError(error, HostOperation::kOpenFile, file.subject);
  }
  if (!exists) {
    s.DropAllCaches();
  }
  s.fileSubject = std::move(file.subject);
}

std::uint32_t DosFiles::FileLength() {
  auto& s = *state_;
  if (!s.channel.IsOpen()) {
    RaiseDosError(DosErrorCode::kBadFileNameOrNumber, {});
  }
  std::uint64_t length = 0;
  if (const int error = s.channel.Length(length); error != 0) {
    RaiseDosError(DosErrorCodeOf(error, HostOperation::kWriteFile, true), s.fileSubject);
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFFu));
}

void DosFiles::WriteBytes(std::string_view bytes) {
  auto& s = *state_;
  if (!s.channel.IsOpen()) {
    RaiseDosError(DosErrorCode::kBadFileNameOrNumber, {});
  }
  if (s.channel.ReadOnly()) {
    RaiseDosError(DosErrorCode::kPathFileAccessError, s.fileSubject);
  }
  if (const int error = s.channel.Write(bytes); error != 0) {
    RaiseDosError(DosErrorCodeOf(error, HostOperation::kWriteFile, true), s.fileSubject);
  }
}

void DosFiles::CloseFile() {
  auto& s = *state_;
  if (const int error = s.channel.Close(); error != 0) {
    RaiseDosError(DosErrorCodeOf(error, HostOperation::kWriteFile, true), s.fileSubject);
  }
}

void DosFiles::DeleteFile(std::string_view name) {
  auto& s = *state_;
  NamedFile file;
  const int directoryFd = s.FindExistingFile(name, file);
  if (const int error = s.channel.Delete(directoryFd, file.HostName(), file.subject); error != 0) {
    file.drive->RaiseHostError(error, HostOperation::kDeleteFile, file.subject);
  }
  s.DropAllCaches();
}

std::optional<FoundDirectory> DosFiles::CurrentFoundDirectory() const {
  const auto& drive = state_->drives[state_->current];
  // Known without asking the host: through a slow file system, one question
  // a directory would slow the scan down.
  const auto& level = *drive.levels.back();
  if (!drive.rootIdentity || (drive.levels.size() > 1 && level.listedInode == 0)) {
    return std::nullopt;
  }
  FoundDirectory found{drive.CurrentBelowRoot(), *drive.rootIdentity};
  if (drive.levels.size() > 1) {
    found.identity.inode = static_cast<ino_t>(level.listedInode);
  }
  return found;
}

UniqueFd DosFiles::OpenToRead(std::string_view name, const FoundFile& found) {
  auto& s = *state_;
  NamedFile file;
  UniqueFd fd;
  int error = 0;
  if (found.directory) {
    s.CheckFileName(name, file);
    error = s.OpenFound(*file.drive, found, fd);
  }
  // A file not found by a walk, gone since or in a directory that is
  // another now, is looked up by its DOS name.
  if (!found.directory || IsMissingPath(error)) {
    const int directoryFd = s.FindExistingFile(name, file);
    error = s.OpenFileToRead(*file.drive, directoryFd, file.HostName(), fd);
  }
  if (error != 0) {
    file.drive->RaiseHostError(error, HostOperation::kOpenFile, file.subject);
  }
  return fd;
}

}  // namespace platform

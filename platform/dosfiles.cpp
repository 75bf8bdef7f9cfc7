/*
 * Carries out a DOS program's drive, directory and file calls on host directories. A call parses
 * its DOS path, finds the drive, walks to the directory and looks the last component up in that
 * directory's listing before the host file is touched. The calls share the drives with their
 * current paths, one search and one open file. FindFirst has to set up a search before FindNext
 * can give anything, and OpenBinary has to succeed before FileLength or WriteBytes. Failures are
 * raised as DOS errors, mostly with the DOS path as their subject.
 */
#include "platform/dosfiles.h"

#include <algorithm>
#include <stdexcept>

#include "platform/directorywalker.h"
#include "platform/dosdrive.h"
#include "platform/doserror.h"
#include "platform/dosname.h"
#include "platform/dospath.h"
#include "platform/filechannel.h"
#include "platform/hostdir.h"
#include "platform/hosterror.h"
#include "platform/hostpath.h"
#include "platform/pseudomounts.h"
#include "platform/shortnames.h"
#include "platform/wildcard.h"

namespace platform {

namespace {

// Directory descriptors kept open along a deep walk; those further up are
// opened again by path when the walk climbs back to them.
constexpr std::size_t kKeptDirectoryFds = 48;
// Attributes that hide an entry from a search unless its mask asks for them; other attribute bits
// never hold an entry back.
constexpr int kSearchedBits = kAttrHidden | kAttrSystem | kAttrDirectory;

// Where a search pattern's directory part ends ("C:\WINDOWS\*.BMP", "C:*.*").
std::size_t DirectoryPartLength(std::string_view pattern) {
  // In "C:\WINDOWS\*.BMP" the last separator is at 10, so the directory part is 11 characters
  // long.
  const auto separator = pattern.find_last_of("\\/");
  if (separator != std::string_view::npos) {
    return separator + 1;
  }
  // Without a separator only a drive can stand in front: 5 - 3 = 2 for "C:*.*", 0 for "*.*".
  return pattern.size() - AfterDrive(pattern).size();
}

// A file named on the DOS side: its directory, freshly read, and the listed
// entry for its name if there is one.
struct NamedFile {
  DosDrive* drive = nullptr;
  // A copy of the drive's current path with nothing read of it. end counts its kept levels in this
  // vector, so the two belong together.
  std::vector<DirectoryLevel> path;
  WalkEnd end;
  // A view, not a copy: the text it was parsed from must outlive this struct.
  std::string_view name;
  std::string subject;
  // Belongs to the listing that Directory() holds, so it is good only while that listing is kept.
  // Null when the directory has no such name.
  const DirListing::Entry* entry = nullptr;

  DirectoryLevel& Directory() { return end.Directory(path); }
  // Needs an entry; callers check for null first.
  std::string HostName() { return std::string(Directory().listing->HostName(*entry)); }
};

}  // namespace

struct DosFiles::State {
  explicit State(PseudoMounts mounts) : walker(std::move(mounts)) {}

  // Filled by the constructor only. DriveFor and NamedFile hand out references into it and current
  // is an index, so it must not be reordered or grow while they are in use.
  std::vector<DosDrive> drives;
  std::size_t current = 0;  // only the current drive keeps what a walk has read
  DirectoryWalker walker;

  struct Search {
    std::shared_ptr<const DirListing> listing;  // none when no search is under way
    // In upper case, since MatchesWildcard compares both sides as they stand.
    std::string pattern;
    int mask = 0;
    // Index into the listing's entries. The search shares ownership of the listing, so the index
    // stays right when the drives drop their caches.
    std::size_t next = 0;
    int dotsLeft = 0;  // "." and ".." still to give
  } search;

  FileChannel channel;
  // The DOS path of the file last opened, for the reports of later calls, which are not given a
  // name.
  std::string fileSubject;

  DosDrive& Current() { return drives[current]; }

  // No letter means the current drive. The letter is compared exactly, so it must have the case
  // the drives were mapped with.
  DosDrive& DriveFor(std::optional<char> letter) {
    if (!letter) {
      return Current();
    }
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [&](const DosDrive& drive) { return drive.letter == *letter; });
    if (found == drives.end()) {
      RaiseDosError("Device unavailable", {*letter, ':'});
    }
    return *found;
  }

  // Needed after a file is created or deleted, as listings read earlier would be wrong. It covers
  // every drive because two drives may show the same host directory.
  void DropAllCaches() {
    for (auto& drive : drives) {
      drive.DropCache();
    }
  }

  // The name's form is checked before its drive and the host are looked at, which decides the
  // error a doubly wrong name gets. A missing file is no error here: entry stays null, and the
  // caller creates the file or reports it.
  NamedFile FindNamedFile(std::string_view text) {
    const auto afterDrive = AfterDrive(text);
    if (afterDrive.empty() || afterDrive.ends_with('\\') || afterDrive.ends_with('/')) {
      RaiseDosError("Bad file name or number", std::string(text));
    }
    if (HasBadNameCharacter(afterDrive)) {
      RaiseDosError("Bad file name", std::string(text));
    }
    const auto dosPath = ParseDosPath(text);
    NamedFile named;
    named.drive = &DriveFor(dosPath.drive);
    named.subject = named.drive->SubjectOf(dosPath);
    if (dosPath.components.empty() || IsDotOrDotDot(dosPath.components.back())) {
      RaiseDosError("Path/File access error", named.subject);
    }
    const std::span<const std::string_view> components(dosPath.components);
    named.name = components.back();
    named.path = named.drive->UncachedPath();
    // All but the last component are directories: for "\A\B.TXT" the walk enters A, and B.TXT is
    // looked up in its listing.
    named.end = walker.Walk(*named.drive, named.path, dosPath.absolute,
                            components.first(components.size() - 1), named.subject);
    named.entry =
        walker.Listing(*named.drive, named.Directory(), named.subject)->Resolve(named.name);
    if (named.entry != nullptr && (named.entry->attribute & kAttrDirectory) != 0) {
      RaiseDosError("Path/File access error", named.subject);
    }
    return named;
  }

  std::optional<DirEntry> NextFound() {
    auto& s = search;
    if (!s.listing) {
      return std::nullopt;
    }
    while (s.dotsLeft > 0) {
      // The count is compared before it drops: 2 gives "." and leaves 1, then 1 gives ".." and
      // leaves 0.
      const std::string_view dots = s.dotsLeft-- == 2 ? "." : "..";
      if (MatchesWildcard(s.pattern, dots)) {
        return DirEntry{kAttrDirectory, dots};
      }
    }
    const auto& entries = s.listing->Entries();
    while (s.next < entries.size()) {
      const auto& entry = entries[s.next++];
      const auto name = s.listing->DosName(entry);
      // The entry is skipped if it has a searched bit that the mask lacks: with mask 0 a directory
      // is passed over, while a plain file always gets through to the pattern.
      if ((entry.attribute & kSearchedBits & ~s.mask) == 0 && MatchesWildcard(s.pattern, name)) {
        return DirEntry{entry.attribute, name};
      }
    }
    // The search is over: this lets go of the listing, and further calls find nothing until
    // FindFirst starts again.
    s = {};
    return std::nullopt;
  }

  // Picks the drive whose root lies deepest above the working directory, then enters the
  // directories below that root one by one.
  void StartAt(const std::filesystem::path& hostWorkingDirectory) {
    const std::filesystem::path start = CanonicalHostPath(hostWorkingDirectory);
    std::optional<std::size_t> best;
    std::filesystem::path below;
    for (std::size_t i = 0; i < drives.size(); ++i) {
      // For "/home/dos/games", the root "/home/dos" gives "games" and the root "/srv" gives a path
      // starting with "..", which means outside. The root itself gives ".", which the loop below
      // passes over.
      const auto relative = start.lexically_relative(drives[i].hostRoot);
      const bool holds = !relative.empty() && *relative.begin() != "..";
      if (holds && (!best || drives[i].hostRoot.size() > drives[*best].hostRoot.size())) {
        best = i;
        below = relative;
      }
    }
    // When no drive holds the directory, below is empty and the first drive starts at its root.
    current = best.value_or(0);
    auto& drive = Current();
    for (const auto& component : below) {
      const auto name = component.string();
      if (name != "." && !EnterAtStart(drive, name)) {
        // A path entered only in part would be a wrong current directory, so the drive goes back
        // to its root.
        drive.levels.resize(1);
        break;
      }
    }
    drive.DropCache();
  }

  // Enters the host directory name if DOS reaches it by the name it shows.
  bool EnterAtStart(DosDrive& drive, const std::string& name) {
    std::string dosName;
    auto& parent = drive.levels.back();
    try {
      const auto& listing = *walker.Listing(drive, parent, {});
      const auto* entry = listing.FindHostName(name);
      if (entry == nullptr || (entry->attribute & kAttrDirectory) == 0) {
        return false;
      }
      dosName = listing.DosName(*entry);
    } catch (const DosError&) {
      // A directory that can't be read sends the start to the root instead of failing the
      // constructor.
      return false;
    }
    // Built before push_back, which may move the levels and leave parent dangling.
    auto hostPath = HostChildPath(parent.hostPath, name);
    drive.levels.push_back(DirectoryLevel{std::move(dosName), std::move(hostPath), {}, {}});
    return true;
  }
};

DosFiles::DosFiles(std::vector<DriveMapping> drives,
                   const std::filesystem::path& hostWorkingDirectory)
    : state_(std::make_unique<State>(PseudoMounts::OfThisProcess())) {
  // Current() indexes the drives without a check, so there must be at least one.
  if (drives.empty()) {
    throw std::invalid_argument("no DOS drive to run on");
  }
  for (const auto& mapping : drives) {
    state_->drives.push_back(DosDrive::Mapped(mapping.letter, mapping.hostDirectory));
  }
  state_->StartAt(hostWorkingDirectory);
}

// Defaulted here because the unique_ptr needs State to be complete to delete it.
DosFiles::~DosFiles() = default;

// Only the first character counts, in either case: "d:\x" means D. An empty text leaves the drive
// as it is.
void DosFiles::ChangeDrive(std::string_view drive) {
  if (drive.empty()) {
    return;
  }
  const char letter = DosUpper(drive.front());
  if (letter < 'A' || letter > 'Z') {
    RaiseDosError("Illegal function call", std::string(drive));
  }
  auto& target = state_->DriveFor(letter);
  const auto index = static_cast<std::size_t>(&target - state_->drives.data());
  // Choosing the current drive again keeps what has been read; leaving it drops everything, as
  // only the current drive may keep a cache.
  if (index != state_->current) {
    state_->DropAllCaches();
    state_->current = index;
  }
}

void DosFiles::ChangeDirectory(std::string_view path) {
  auto& s = *state_;
  const auto dosPath = ParseDosPath(path);
  auto& drive = s.DriveFor(dosPath.drive);
  const auto subject = drive.SubjectOf(dosPath);
  if (path.empty()) {
    RaiseDosError("Path not found", subject);
  }
  // A walk down and up the current drive keeps what it has read; any other
  // change reads afresh.
  const bool onCurrentDrive = &drive == &s.Current();
  if (!onCurrentDrive || dosPath.absolute) {
    drive.DropCache();
  }
  // A failing walk raises before the levels are replaced below, so the current path stays as it
  // was.
  auto end = s.walker.Walk(drive, drive.levels, dosPath.absolute, dosPath.components, subject);
  s.walker.Fd(drive, end.Directory(drive.levels), subject);  // the directory is there
  // From "\A\B", "..\C" keeps 2 levels, the root and A; B is erased and C is appended.
  drive.levels.erase(drive.levels.begin() + static_cast<std::ptrdiff_t>(end.kept),
                     drive.levels.end());
  std::move(end.added.begin(), end.added.end(), std::back_inserter(drive.levels));
  if (!onCurrentDrive) {
    drive.DropCache();
  }
  drive.TrimDescriptors(kKeptDirectoryFds);
}

std::string DosFiles::CurrentDirectory() const {
  return state_->drives[state_->current].CurrentDirectory();
}

std::string DosFiles::FullPath(std::string_view name) const {
  const auto dosPath = ParseDosPath(name);
  return state_->DriveFor(dosPath.drive).FullPathOf(dosPath);
}

std::optional<DirEntry> DosFiles::FindFirst(std::string_view pattern, int mask) {
  auto& s = *state_;
  // Cleared first, so that a call that fails or finds no names leaves no earlier search for
  // FindNext to go on with.
  s.search = {};
  // A search must not show a deleted file: one kept for its replacement goes now.
  std::string marked = s.channel.MarkedSubject();
  if (const int error = s.channel.DeleteMarked(); error != 0) {
    RaiseDosError(DosErrorText(error, HostOperation::kDeleteFile, true), std::move(marked));
  }
  const auto directory = pattern.substr(0, DirectoryPartLength(pattern));
  const auto names = pattern.substr(directory.size());
  if (names.empty()) {
    return std::nullopt;
  }
  std::shared_ptr<const DirListing> listing;
  bool atRoot = false;
  // A pattern without a directory part uses the current directory's listing and keeps it for the
  // next search. One with a drive or directory, even the current one, is read afresh.
  if (directory.empty()) {
    auto& drive = s.Current();
    listing = s.walker.Listing(drive, drive.levels.back(), drive.CurrentDirectory());
    atRoot = drive.levels.size() == 1;
  } else {
    const auto dosPath = ParseDosPath(directory);
    auto& drive = s.DriveFor(dosPath.drive);
    const auto subject = drive.SubjectOf(dosPath);
    auto path = drive.UncachedPath();
    auto end = s.walker.Walk(drive, path, dosPath.absolute, dosPath.components, subject);
    listing = s.walker.Listing(drive, end.Directory(path), subject);
    atRoot = end.AtRoot();
  }
  s.search.listing = std::move(listing);
  s.search.pattern = DosUpper(names);
  s.search.mask = mask;
  // Both dot entries are due only when directories are asked for, and not at the root, which has
  // no parent.
  s.search.dotsLeft = (mask & kAttrDirectory) != 0 && !atRoot ? 2 : 0;
  return s.NextFound();
}

std::optional<DirEntry> DosFiles::FindNext() {
  return state_->NextFound();
}

void DosFiles::OpenBinary(std::string_view name) {
  auto& s = *state_;
  if (s.channel.IsOpen()) {
    RaiseDosError("File already open", std::string(name));
  }
  auto file = s.FindNamedFile(name);
  // The descriptor belongs to a level inside file, which therefore has to live until the channel
  // has opened the name.
  const int directoryFd = s.walker.Fd(*file.drive, file.Directory(), file.subject);
  const bool exists = file.entry != nullptr;
  std::string hostName;
  if (exists) {
    hostName = file.HostName();
  } else if (auto lookupName = DosLookupName(file.name)) {
    hostName = std::move(*lookupName);
  } else {
    RaiseDosError("Path not found", file.subject);
  }
  if (const int error = s.channel.Open(directoryFd, hostName, exists); error != 0) {
    file.drive->RaiseHostError(error, HostOperation::kOpenFile, file.subject);
  }
  // Listings read earlier lack the new file.
  if (!exists) {
    s.DropAllCaches();
  }
  s.fileSubject = std::move(file.subject);
}

std::uint32_t DosFiles::FileLength() {
  auto& s = *state_;
  if (!s.channel.IsOpen()) {
    RaiseDosError("Bad file name or number", {});
  }
  std::uint64_t length = 0;
  if (const int error = s.channel.Length(length); error != 0) {
    RaiseDosError(DosErrorText(error, HostOperation::kWriteFile, true), s.fileSubject);
  }
  // Lengths beyond 32 bits are capped, not wrapped: 5 GiB gives 4294967295.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFFu));
}

void DosFiles::WriteBytes(std::string_view bytes) {
  auto& s = *state_;
  if (!s.channel.IsOpen()) {
    RaiseDosError("Bad file name or number", {});
  }
  // Checked here so that a read-only file gives an access error before any write is tried.
  if (s.channel.ReadOnly()) {
    RaiseDosError("Path/File access error", s.fileSubject);
  }
  if (const int error = s.channel.Write(bytes); error != 0) {
    RaiseDosError(DosErrorText(error, HostOperation::kWriteFile, true), s.fileSubject);
  }
}

void DosFiles::CloseFile() {
  auto& s = *state_;
  if (const int error = s.channel.Close(); error != 0) {
    RaiseDosError(DosErrorText(error, HostOperation::kWriteFile, true), s.fileSubject);
  }
}

void DosFiles::DeleteFile(std::string_view name) {
  auto& s = *state_;
  auto file = s.FindNamedFile(name);
  if (file.entry == nullptr) {
    RaiseDosError("File not found", file.subject);
  }
  const int directoryFd = s.walker.Fd(*file.drive, file.Directory(), file.subject);
  // The channel takes the subject too, as it may hold the file back for a replacement; FindFirst
  // then reports a failed deletion under that name.
  if (const int error = s.channel.Delete(directoryFd, file.HostName(), file.subject); error != 0) {
    file.drive->RaiseHostError(error, HostOperation::kDeleteFile, file.subject);
  }
  s.DropAllCaches();
}

std::string DosFiles::HostPathOf(std::string_view name) {
  auto file = state_->FindNamedFile(name);
  if (file.entry == nullptr) {
    RaiseDosError("File not found", file.subject);
  }
  return HostChildPath(file.Directory().hostPath, file.HostName());
}

}  // namespace platform

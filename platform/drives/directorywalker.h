#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/directorylevel.h"
#include "platform/drives/dosdrive.h"
#include "platform/host/descriptorbudget.h"
#include "platform/host/hostdir.h"
#include "platform/host/listingreaders.h"
#include "platform/host/pseudomounts.h"

namespace platform {

// Where a walk along a path has got to: the first `kept` levels of the path
// it started from, then the levels it entered.
struct WalkEnd {
  std::vector<DirectoryLevel>* from = nullptr;
  std::size_t kept = 0;
  std::vector<DirectoryLevel> added;

  std::size_t Last() const { return kept + added.size() - 1; }
  DirectoryLevel& Level(std::size_t index) {
    return index < kept ? (*from)[index] : added[index - kept];
  }
  DirectoryLevel& Directory() { return Level(Last()); }
  bool AtRoot() const { return kept == 1 && added.empty(); }
};

// The DOS path a call is about, for a report; made only when one is due.
using SubjectText = std::function<std::string()>;

// Opens, reads and walks the directories of the drives. Subdirectories are
// opened below their parents' descriptors, never through a symbolic link;
// the descriptors kept along the current path and those read ahead of it
// stay within the budget.
class DirectoryWalker {
 public:
  struct Options {
    unsigned readerThreads = 0;
    DescriptorBudget budget;
    std::function<void(std::string_view)> beforeOpening;  // see ListingReaders
    std::function<void()> beforeReaderTurn;               // see ListingReaders
    DosEmulator emulator = DosEmulator::kDosbox074;       // whose names DOS shows
  };

  DirectoryWalker(PseudoMounts mounts, Options options);

  // What a DOS call does while it waits for a reader thread.
  void SetPatience(std::function<void()> patience) { readers_.SetPatience(std::move(patience)); }

  // The start of a walk from the end of path, or from its root.
  static WalkEnd From(std::vector<DirectoryLevel>& path, bool absolute);
  // Walks components from end (raising the DOS error of a failure); the
  // path the walk started from only gains what is read on the way.
  void Walk(const DosDrive& drive, WalkEnd& end, std::span<const std::string_view> components,
            const SubjectText& subject);
  // Makes where the walk ended the drive's current path.
  void Enter(DosDrive& drive, WalkEnd end, const SubjectText& subject);

  // Forgets what has been read of the drive's current path, and what was to
  // be read ahead below it.
  void Forget(DosDrive& drive);

  // The descriptor of a level, opened (again) when it has none.
  int Fd(const DosDrive& drive, WalkEnd& end, std::size_t index, const SubjectText& subject);
  // The listing of a level, read when it has none. A search of the
  // directory (rather than a walk through it) has its subdirectories read
  // ahead.
  std::shared_ptr<const DirListing> Listing(const DosDrive& drive, WalkEnd& end, std::size_t index,
                                            const SubjectText& subject, bool searched = false);

 private:
  std::shared_ptr<HostDirectory>& HostOf(const DosDrive& drive, WalkEnd& end, std::size_t index);
  // Hands the hosts of the levels from `from` on to the readers to let go.
  void DiscardHosts(std::vector<DirectoryLevel>& path, std::size_t from);
  // Opens the parent of a level being left through "..", when the walk may
  // still need it and it is the directory it was.
  void RegainParent(DirectoryLevel& parent, const DirectoryLevel& left);
  // Closes the descriptors of the levels above the deepest few.
  void CloseAboveBudget(std::vector<DirectoryLevel>& path);
  // Closes the level's descriptor, noting which directory it was.
  void Close(DirectoryLevel& level);
  // The level's descriptor, -1 while it has none.
  int FdOf(const DirectoryLevel& level) const;

  PseudoMounts mounts_;
  DescriptorBudget budget_;
  ListingReaders readers_;
};

}  // namespace platform

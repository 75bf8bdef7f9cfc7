#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/dosdrive.h"
#include "platform/host/descriptorbudget.h"
#include "platform/host/hostdir.h"
#include "platform/host/hostdirectory.h"
#include "platform/host/listingreaders.h"
#include "platform/host/pseudomounts.h"

namespace platform {

// Where a walk along a path has got to: the first `kept` directories of the
// path it started from, then those it entered.
struct WalkEnd {
  DirectoryPath* from = nullptr;
  std::size_t kept = 0;
  DirectoryPath added;

  std::size_t Last() const { return kept + added.size() - 1; }
  HostDirectory& Level(std::size_t index) { return *Shared(index); }
  const std::shared_ptr<HostDirectory>& Shared(std::size_t index) {
    return index < kept ? (*from)[index] : added[index - kept];
  }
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
  static WalkEnd From(DirectoryPath& path, bool absolute);
  // Walks components from end (raising the DOS error of a failure); the
  // path the walk started from only gains what is read on the way.
  void Walk(const DosDrive& drive, WalkEnd& end, std::span<const std::string_view> components,
            const SubjectText& subject);
  // Makes where the walk ended the drive's current path.
  void Enter(DosDrive& drive, WalkEnd end, const SubjectText& subject);

  // Forgets what has been read of the drive's current path, and what was to
  // be read ahead below it.
  void Forget(DosDrive& drive);
  // The drive's current path afresh, with nothing read of it.
  DirectoryPath Fresh(const DosDrive& drive) const;
  // The subdirectory of the drive's current directory that DOS shows as
  // dosName, not yet read.
  std::shared_ptr<HostDirectory> FreshBelow(const DosDrive& drive, std::string_view hostName,
                                            std::string_view dosName);

  // The descriptor of a level, opened (again) when it has none.
  int Fd(const DosDrive& drive, WalkEnd& end, std::size_t index, const SubjectText& subject);
  // The listing of a level, read when it has none. A search of the
  // directory (rather than a walk through it) has its subdirectories read
  // ahead.
  std::shared_ptr<const DirListing> Listing(const DosDrive& drive, WalkEnd& end, std::size_t index,
                                            const SubjectText& subject, bool searched = false);

 private:
  // Hands the directories of path from `from` on to the readers to let go.
  void Discard(DirectoryPath& path, std::size_t from);
  // Opens the parent of a directory being left through "..", when the walk
  // may still need it and it is the directory it was.
  void RegainParent(HostDirectory& parent, const HostDirectory& left);
  // Closes the descriptors of the directories above the deepest few.
  void CloseAboveBudget(DirectoryPath& path);

  PseudoMounts mounts_;
  DescriptorBudget budget_;
  ListingReaders readers_;
};

}  // namespace platform

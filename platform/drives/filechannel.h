#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/hostidentity.h"
#include "platform/system/uniquefd.h"

namespace platform {

// The host side of the one file channel: the open file, and how what it
// wrote is taken back when it cannot be written whole. Every call returns 0
// or the errno of its failure; names are host names in an open directory.
//
// A file with content is never deleted and then written anew in its place:
// Delete only marks it, and opening the marked name again gives a new file
// under a temporary name in the same directory, with the old file's
// permission bits, which takes the old name only when it is closed whole. A
// marked file that is never opened again is kept, and so is one whose
// replacement cannot be made: it is no longer marked then. A new file is
// made empty at once, as DOS makes it, and its content reaches it the same
// way, whole at the close.
class FileChannel {
 public:
  FileChannel() = default;
  // Takes back an open file's unfinished writing; a marked file is kept.
  ~FileChannel();
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;

  bool IsOpen() const { return static_cast<bool>(file_); }
  // The open file could be opened for reading only.
  bool ReadOnly() const { return readOnly_; }

  // Opens name for reading and writing, for reading only when writing is
  // refused; a name that does not exist is created empty.
  int Open(int directoryFd, const std::string& name, bool exists);
  int Length(std::uint64_t& length) const;
  // On a failure the open file is closed and as it was when opened: created
  // by the open, it is removed; a replacement is dropped; any other file is
  // cut back to its length at the open.
  int Write(std::string_view bytes);
  // A replacement takes its name now. A failure is taken back as in Write.
  int Close();

  // Deletes name. A file that this user may not write is refused (EACCES);
  // one with content is marked instead, once its directory could take a new
  // file in its place. subject names it in reports.
  int Delete(int directoryFd, const std::string& name, std::string subject);
  // Deletes the marked file, if any, for good.
  int DeleteMarked();
  const std::string& MarkedSubject() const;

 private:
  // A file deleted on the DOS side, kept until a new one takes its name.
  struct Marked {
    UniqueFd directory;
    HostIdentity directoryIdentity;
    std::string name;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    std::string subject;
  };

  bool IsMarked(int directoryFd, const std::string& name) const;
  int OpenReplacement();
  int OpenCreated(int directoryFd, const std::string& name);
  // Opens a temporary that takes the place of replaced when it is closed.
  int OpenTemporaryFor(Marked replaced);
  void TakeBack();
  void Forget();

  UniqueFd file_;
  bool readOnly_ = false;
  bool created_ = false;
  bool wrote_ = false;  // writing has begun
  std::uint64_t lengthAtOpen_ = 0;
  UniqueFd directory_;              // of a created file or a replacement
  std::string name_;                // its host name (a replacement's temporary one)
  std::optional<Marked> replaced_;  // what an open replacement takes the place of
  std::optional<Marked> marked_;
};

}  // namespace platform

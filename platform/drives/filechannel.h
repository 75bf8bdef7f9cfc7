#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drives/drivelinks.h"
#include "platform/host/hostidentity.h"
#include "platform/system/uniquefd.h"

namespace platform {

// The host side of the one file channel: the open file, and how what is
// written reaches it whole or not at all. Every call returns 0 or the errno
// of its failure; names are host names in an open directory.
//
// A name is the file it stands for: a symbolic link is followed below the
// drive's root to its target, which a write changes (the link stays); a
// link whose target does not exist has it made. A new file is made empty at
// once, as DOS makes it.
//
// Writing begins at the first byte written (or at the close of a file
// deleted and opened again, which is then replaced by an empty one). The
// content goes to a temporary in the file's directory (unnamed where the
// file system makes one, else a hidden name of ours), which is given the
// file's owner, group, permission bits, ACLs and extended attributes and
// takes the file's place in one step at the close. Where that would lose
// something the file has (it has more links, this user may not give the
// temporary its owner, group or attributes, the directory takes no new
// file), the file is written in place instead, its old content kept and put
// back when the writing fails. (A sticky directory refuses the rename
// exactly where the owner cannot be given: another user's file.) A file
// written in place is whole only once written: a kill meanwhile leaves it
// part written.
//
// A file with content is never deleted and then written anew in its place:
// Delete only marks it, and opening the marked name again replaces it as
// above. A marked file that is never opened again is kept, and so is one
// whose replacement cannot be made: it is no longer marked then.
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

  // Opens the file name stands for, for reading and writing, for reading
  // only when writing is refused; one that does not exist is created
  // empty. A name that stands for something other than a file is EEXIST.
  int Open(const DriveRoot& root, int directoryFd, const std::string& name);
  int Length(std::uint64_t& length) const;
  // On a failure the open file is closed and as it was when opened: created
  // by the open, it is removed.
  int Write(std::string_view bytes);
  // The written content takes the file's place now. A failure is taken
  // back as in Write.
  int Close();

  // Deletes name. A file that this user may not write is refused (EACCES);
  // one with content is marked instead. subject names it in reports.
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
    std::string subject;
  };
  enum class Writing { kNotBegun, kToTemporary, kInPlace };

  bool IsMarked(int directoryFd, const std::string& name) const;
  int OpenFile(const DriveRoot& root, int directoryFd, const std::string& name);
  int BeginWriting();
  // Makes the temporary; inPlace when the file must be written in place.
  int MakeTemporary(bool& inPlace);
  int BeginInPlace();
  // Puts back what writing in place overwrote.
  int PutBack();
  int NameTemporary();
  int PutInPlace();
  void DropTemporary();
  void TakeBack();
  void Forget();

  UniqueFd file_;
  struct stat opened_ {};  // the file as it was opened
  bool readOnly_ = false;
  bool created_ = false;
  bool replacing_ = false;  // its old content goes: it was deleted
  Writing writing_ = Writing::kNotBegun;
  UniqueFd directory_;  // the file's directory
  std::string name_;    // its name there
  UniqueFd temporary_;
  std::string temporaryName_;  // none while the temporary is unnamed
  std::string saved_;          // the old content of a file written in place
  std::optional<Marked> marked_;
};

}  // namespace platform

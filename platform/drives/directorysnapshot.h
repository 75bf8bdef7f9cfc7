#pragma once

#include <sys/stat.h>

#include <optional>

namespace platform {

// How the host showed a directory right before it was read: which directory
// it is and when it last changed. What was read stays true while the host
// shows it unchanged, since any change since moves its times on; a directory
// changed so recently that the host's clock may not have moved on since is
// not trusted to show a later change, and gives no snapshot.
class DirectorySnapshot {
 public:
  // Of the directory open as fd, taken before it is read.
  static std::optional<DirectorySnapshot> Take(int fd);
  // Whether the directory open as fd is the one taken, unchanged and not
  // removed.
  bool Unchanged(int fd) const;

 private:
  explicit DirectorySnapshot(const struct stat& seen) : seen_(seen) {}
  struct stat seen_;
};

}  // namespace platform

#pragma once

#include <sys/stat.h>

namespace platform {

// Gives the file to that takes the place of from (described by info) what
// from has beside its content: owner and group, permission bits, ACLs and
// every other extended attribute. Returns 0, or the errno of the first that
// cannot be given (an owner this user may not give away is EPERM): the
// caller then writes from itself instead, which keeps everything.
int KeepMetadata(int from, const struct stat& info, int to);

}  // namespace platform

#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Runs body in a child process as user and group with the supplementary
// groups given, as a user of a shared machine runs the program; returns
// what body returns, or a text saying why it could not run. Only root may
// become another user.
inline std::string AsAnotherUser(uid_t user, gid_t group, const std::vector<gid_t>& groups,
                                 const std::function<std::string()>& body) {
  int results[2];
  if (pipe(results) != 0) {
    return "no pipe";
  }
  const pid_t child = fork();
  if (child == 0) {
    close(results[0]);
    std::string result = "could not become the user";
    if (setgroups(groups.size(), groups.data()) == 0 && setresgid(group, group, group) == 0 &&
        setresuid(user, user, user) == 0) {
      result = body();
    }
    (void)!write(results[1], result.data(), result.size());
    _exit(0);
  }
  close(results[1]);
  std::string result;
  char buffer[512];
  for (ssize_t got; (got = read(results[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  close(results[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return "the run as another user did not end";
  }
  return result;
}

}  // namespace testing_support

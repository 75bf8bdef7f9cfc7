/*
 * Ends the process from a worker thread when an ending signal stays pending too long. The
 * constructor opens a signalfd and an eventfd before it starts the worker, which polls both in
 * Watch. Stop makes the eventfd readable and so wakes Watch from either of its waits; the
 * destructor calls it and then awaits the worker, so that the descriptors outlive their use.
 */
#include "platform/terminal/endwatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/terminal/fatalsignals.h"

namespace platform {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
// The main thread takes a signal within a few milliseconds whenever it can.
constexpr int kHeedMilliseconds = 50;

// Waits for fd to become readable, at most timeout milliseconds (-1: no
// limit): whether it did.
bool Readable(int fd, int timeout) {
  pollfd watched{fd, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&watched, 1, timeout)) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

}  // namespace

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int ending : kEndingSignals) {
    sigaddset(&signals, ending);
  }
  return signals;
}

EndWatch::EndWatch() {
  const sigset_t signals = EndingSignals();
  signals_.Reset(signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
  stop_.Reset(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!signals_ || !stop_) {
    throw std::runtime_error(std::string("cannot watch the end of the run: ") +
                             std::strerror(errno));
  }
  worker_ = WorkerThreads::OfProcess().Start(
      "zv-endwatch", [this] { Watch(); }, [this] { Stop(); });
}

EndWatch::~EndWatch() {
  Stop();
  WorkerThreads::OfProcess().Await(worker_);
}

void EndWatch::Stop() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t ignored = write(stop_.Get(), &one, sizeof one);
}

void EndWatch::Watch() const {
  std::array<pollfd, 2> watched = {{{signals_.Get(), POLLIN, 0}, {stop_.Get(), POLLIN, 0}}};
  for (;;) {
    watched[0].revents = watched[1].revents = 0;
    if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
      return;
    }
    // This wait is also the main thread's time to take the signal, cut short by a stop.
    if (watched[1].revents != 0 || Readable(stop_.Get(), kHeedMilliseconds)) {
      return;
    }
    sigset_t pending;
    // Looks without taking anything, so a signal still pending stays there for the main thread; if
    // none is left, the loop waits again.
    sigpending(&pending);
    for (const int ending : kEndingSignals) {
      if (sigismember(&pending, ending) == 1) {
        GiveTerminalBackAtOnce();
        // Skips static destructors and atexit handlers, which might need the stuck main thread.
        // SIGTERM (15) gives status 143.
        _exit(128 + ending);
      }
    }
  }
}

}  // namespace platform

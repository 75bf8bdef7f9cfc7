#pragma once

#include <signal.h>

#include "platform/system/uniquefd.h"
#include "platform/system/workerthreads.h"

namespace platform {

// The signals that end the run: SIGINT, SIGTERM and SIGHUP.
sigset_t EndingSignals();

// Ends the program when a signal that ends the run (SIGINT, SIGTERM,
// SIGHUP) is left untaken by the main thread for a moment: it is stuck in
// the kernel, or past the point where it reads them. The terminal is given
// back as for a fatal signal, and the exit status is 128 + the signal's
// number. Its worker sleeps until such a signal is pending.
class EndWatch {
 public:
  EndWatch();
  ~EndWatch();
  EndWatch(const EndWatch&) = delete;
  EndWatch& operator=(const EndWatch&) = delete;

 private:
  void Watch() const;
  void Stop() const;

  UniqueFd signals_;  // readable while one of the signals is pending
  UniqueFd stop_;     // an event: the watch is over
  WorkerThreads::Id worker_ = 0;
};

}  // namespace platform

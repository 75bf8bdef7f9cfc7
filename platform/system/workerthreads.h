#pragma once

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace platform {

// The signals the main thread takes: those the terminal's input reads (INT,
// TERM, HUP, TSTP, CONT, WINCH) and QUIT, which gives the terminal back as
// a fatal signal. Every worker holds them back, so that none of them is
// ever taken by a worker.
sigset_t InputSignals();

// The processors this process may run on: how many workers can run at
// once. At least 1.
unsigned UsableProcessors();

// How many threads other than the caller the machine has ready to run at
// this moment, as the kernel counts them; none when it cannot tell.
unsigned OthersRunnable();

// Owns every thread the program starts beside its main one. Each starts
// with the one signal policy: the input's signals held back, the crash
// signals never, so that a fault on any thread gives the terminal back
// first. A worker is asked to end when its use ends; nothing waits for one
// while it runs but StopAll, with a deadline, and the destructors of what
// started it, once it has been asked to end.
class WorkerThreads {
 public:
  static WorkerThreads& OfProcess();

  WorkerThreads() = default;
  // Asks every worker still running to end, and joins them all.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  using Id = std::uint64_t;

  // Runs body on a new thread, named name (at most 15 characters, as the
  // kernel shows it). stop asks it to end: StopAll calls it at most once,
  // and never after body has returned. The owner joins the thread once body
  // has returned.
  Id Start(const char* name, std::function<void()> body, std::function<void()> stop);
  // Waits for the worker's body to return: for a worker that has been asked
  // to end and cannot be stuck, or once StopAll has seen every one end.
  void Await(Id id);

  // Asks every worker to end, then waits until all have or the patience is
  // spent: whether all have.
  bool StopAll(std::chrono::milliseconds patience);

  // Whether the worker's body has returned.
  bool HasEnded(Id id) const;

 private:
  struct Worker {
    Id id = 0;
    std::thread thread;
    std::function<void()> stop;
    bool ended = false;
  };

  // Joins the workers that have ended; the lock is held.
  void JoinEnded(std::unique_lock<std::mutex>& lock);

  bool AllEnded() const;

  mutable std::mutex mutex_;
  std::condition_variable ended_;
  std::list<Worker> workers_;
  Id lastId_ = 0;
};

}  // namespace platform

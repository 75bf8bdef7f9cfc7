/*
 * Starts threads, asks them to stop and joins them, and reads how busy the machine is. One mutex
 * guards the worker list; a thread marks its own entry ended under it and signals ended_, on which
 * Await, StopAll and the destructor wait. The join comes later, when one of those calls or Start
 * runs JoinEnded.
 */
#include "platform/system/workerthreads.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace platform {

sigset_t InputSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int taken : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) {
    sigaddset(&signals, taken);
  }
  return signals;
}

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) {
    return 1;
  }
  return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

unsigned OthersRunnable() {
  // "0.52 0.58 0.59 3/812 4567": the fourth field counts those ready to
  // run, the caller among them.
  std::ifstream loadavg("/proc/loadavg");
  std::string averages[3];
  unsigned runnable = 0;
  // Reading an unsigned stops at the slash: "3/812" gives 3, and the result is 2.
  if (!(loadavg >> averages[0] >> averages[1] >> averages[2] >> runnable)) {
    return 0;
  }
  return runnable > 0 ? runnable - 1 : 0;
}

WorkerThreads& WorkerThreads::OfProcess() {
  static WorkerThreads workers;
  return workers;
}

WorkerThreads::~WorkerThreads() {
  StopAll(std::chrono::milliseconds(0));
  std::unique_lock lock(mutex_);
  // There is no deadline here, since the threads use this object until they end: a body that
  // ignores its stop holds the destructor up.
  ended_.wait(lock, [this] { return AllEnded(); });
  JoinEnded(lock);
}

WorkerThreads::Id WorkerThreads::Start(const char* name, std::function<void()> body,
                                       std::function<void()> stop) {
  std::unique_lock lock(mutex_);
  JoinEnded(lock);
  auto& worker = workers_.emplace_back(Worker{++lastId_, {}, std::move(stop), false});
  const sigset_t policy = InputSignals();
  sigset_t before;
  // A new thread inherits its creator's mask, so the policy is set around the creation and the
  // caller's own mask put back afterwards.
  pthread_sigmask(SIG_SETMASK, &policy, &before);
  // The lock held here keeps a short body from marking itself ended before worker.thread is set.
  // The reference stays good because list entries do not move.
  worker.thread = std::thread([this, &worker, body = std::move(body)] {
    body();
    const std::lock_guard ending(mutex_);
    worker.ended = true;
    worker.stop = nullptr;
    ended_.notify_all();
  });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_setname_np(worker.thread.native_handle(), name);
  return worker.id;
}

void WorkerThreads::Await(Id id) {
  std::unique_lock lock(mutex_);
  const auto found = [&] {
    return std::find_if(workers_.begin(), workers_.end(),
                        [id](const Worker& w) { return w.id == id; });
  };
  // Looked up anew at each wake, as another caller may have joined and removed the worker
  // meanwhile; an unknown id counts as ended.
  ended_.wait(lock, [&] { return found() == workers_.end() || found()->ended; });
  JoinEnded(lock);
}

bool WorkerThreads::StopAll(std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  for (auto& worker : workers_) {
    if (auto stop = std::exchange(worker.stop, nullptr)) {
      // Runs with mutex_ held, so stop must not call back into this object or wait for the worker
      // to be marked ended.
      stop();
    }
  }
  const bool settled = ended_.wait_for(lock, patience, [this] { return AllEnded(); });
  JoinEnded(lock);
  return settled;
}

bool WorkerThreads::HasEnded(Id id) const {
  const std::lock_guard lock(mutex_);
  // A worker already joined is no longer listed and so counts as ended.
  return std::none_of(workers_.begin(), workers_.end(),
                      [id](const Worker& w) { return w.id == id && !w.ended; });
}

bool WorkerThreads::AllEnded() const {
  return std::all_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.ended; });
}

void WorkerThreads::JoinEnded(std::unique_lock<std::mutex>& lock) {
  std::list<Worker> ended;
  for (auto it = workers_.begin(); it != workers_.end();) {
    const auto next = std::next(it);
    if (it->ended) {
      ended.splice(ended.end(), workers_, it);
    }
    it = next;
  }
  if (ended.empty()) {
    return;
  }
  // An ended worker has only to return from its thread, which needs no lock.
  lock.unlock();
  for (auto& worker : ended) {
    worker.thread.join();
  }
  lock.lock();
}

}  // namespace platform

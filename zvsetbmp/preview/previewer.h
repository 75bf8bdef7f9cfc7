#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/beside.h"
#include "platform/system/uniquefd.h"
#include "platform/system/workerthreads.h"

namespace zvsetbmp {

// Makes the panels beside the image picker on a thread of its own, which
// runs while panels are asked for and ends when the source may rest: only
// the newest one asked for is made, one no longer wanted is dropped while
// its file is read, and the last few made are kept. What the thread meets
// instead of a panel is thrown on the caller's thread.
class BitmapPreviewer : public platform::BesideSource {
 public:
  // The host file of a file asked for, open to read; raises DosError when
  // there is none. Called on the previewer's thread only.
  using OpenHostFile = std::function<platform::UniqueFd(const platform::BesideFile& file)>;

  static constexpr std::size_t kKeptPanels = 8;

  explicit BitmapPreviewer(OpenHostFile openHostFile);
  ~BitmapPreviewer() override;
  BitmapPreviewer(const BitmapPreviewer&) = delete;
  BitmapPreviewer& operator=(const BitmapPreviewer&) = delete;

  std::optional<platform::BesidePanel> Panel(const platform::BesideFile& file,
                                             int columns) override;
  int WakeFd() const override { return wake_.Get(); }
  void TakeWake() override;
  void Rest() override;

  // Panels made so far, dropped ones left out.
  std::uint64_t PanelsMade() const { return made_; }

 private:
  struct Request {
    platform::BesideFile file;
    int columns = 0;
  };
  struct Kept {
    Request request;
    platform::BesidePanel panel;
  };

  // The thread of the given turn; it ends when Rest begins another.
  void Work(std::uint64_t turn);
  platform::BesidePanel Make(const Request& request, std::uint64_t generation);
  // With the mutex held.
  void StartWorker();
  void RestWorker();
  void ThrowFailure();

  OpenHostFile openHostFile_;
  platform::UniqueFd wake_;
  std::mutex mutex_;
  std::condition_variable asked_;
  Request next_;  // asked for, not yet begun, when nextAsked_
  bool nextAsked_ = false;
  Request current_;  // being made, when working_
  bool working_ = false;
  std::list<Kept> kept_;                      // newest first
  std::atomic<std::uint64_t> generation_{0};  // counts requests: a newer one drops the current
  std::atomic<std::uint64_t> made_{0};
  std::exception_ptr failure_;
  std::uint64_t turn_ = 0;  // of the thread that runs, when running_
  bool running_ = false;
  std::vector<platform::WorkerThreads::Id> workers_;
};

}  // namespace zvsetbmp

// SIGTERM and SIGINT as requests to close the program in order, not as its sudden end: blocked in every
// thread and taken by a watcher thread of their own, which hands each to the program.
#pragma once

#include <functional>
#include <thread>

#include "platform/unique_fd.h"

namespace platform {

class TerminationSignals {
 public:
  // Blocks SIGTERM and SIGINT in the calling thread, and so in every thread it starts later. Call it
  // first in main, before any thread exists: a thread started earlier would still die of them. A signal
  // that arrives before the watcher runs waits for it.
  static void Block();

  // on_signal runs on the watcher's thread, once per signal taken, with the signal's number.
  explicit TerminationSignals(std::function<void(int)> on_signal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // False where the system gave no way to take them (the signals then stay blocked and pending).
  bool IsWatching() const { return watcher_.joinable(); }

 private:
  void Watch();

  std::function<void(int)> on_signal_;
  UniqueFd signals_;
  UniqueFd wake_read_;
  UniqueFd wake_write_;
  std::thread watcher_;
};

}  // namespace platform

// Real periodic timers, one thread each, sleeping to absolute deadlines on the monotonic clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/timer_service.h"

namespace platform {

// Tick k is due at start + k * period and called `lead` before that, so lateness never accumulates;
// after a stall longer than a period the missed ticks are skipped rather than fired in a burst. on_tick
// must not throw.
// Stop waits for the timer's current sleep to end, at most one period.
class ThreadTimerService final : public TimerService {
 public:
  ThreadTimerService();
  ~ThreadTimerService() override;  // stops every timer still running
  ThreadTimerService(const ThreadTimerService&) = delete;
  ThreadTimerService& operator=(const ThreadTimerService&) = delete;

  // Fails (0) for a period that is not positive, a lead outside [0, period) or an empty on_tick.
  std::uint32_t StartPeriodicAhead(std::chrono::milliseconds period, std::chrono::nanoseconds lead,
                                   std::function<void(std::chrono::nanoseconds due)> on_tick) override;
  // Called from that timer's own on_tick, it only ends the ticks; the thread is joined later.
  void Stop(std::uint32_t id) override;

 private:
  struct Timer;

  std::mutex mutex_;
  std::map<std::uint32_t, std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Timer>> stopped_from_own_tick_;
  std::uint32_t next_id_ = 1;
};

}  // namespace platform

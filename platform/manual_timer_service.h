// Test double of the periodic timers: no thread; the test fires the ticks itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/clock.h"
#include "platform/timer_service.h"

namespace platform {

class ManualTimerService final : public TimerService {
 public:
  ManualTimerService() = default;
  // With a clock, each timer also keeps its deadlines on it (one period after its start, then every
  // period), so that FireDue can fire the ticks that virtual time has reached (less the lead).
  explicit ManualTimerService(const Clock& clock) : clock_(&clock) {}

  // Fails (0) for a period that is not positive, a lead outside [0, period), an empty on_tick, or while
  // FailStarts(true) holds.
  std::uint32_t StartPeriodicAhead(std::chrono::milliseconds period, std::chrono::nanoseconds lead,
                                   std::function<void(std::chrono::nanoseconds due)> on_tick) override;
  void Stop(std::uint32_t id) override;

  // Calls on_tick of every timer running at the call, once each, in start order, on the caller's thread,
  // each as due now (the clock's time; 0 without a clock), whatever its lead. A timer stopped by an
  // earlier callback of the same round is not called; one started during the round waits for the next.
  void FireAll();
  // Calls on_tick of every timer for each of its deadlines that the clock has reached less the timer's
  // lead, in deadline order, on the caller's thread, with that deadline. Needs the clock.
  void FireDue();
  std::size_t RunningCount() const { return timers_.size(); }
  std::optional<std::chrono::milliseconds> PeriodOf(std::uint32_t id) const;
  // Makes the next starts fail, as a timer device that cannot be had.
  void FailStarts(bool fail) { fail_starts_ = fail; }

 private:
  struct Timer {
    std::chrono::milliseconds period;
    std::chrono::nanoseconds lead;
    std::function<void(std::chrono::nanoseconds)> on_tick;
    std::chrono::nanoseconds next_due{};
  };
  const Clock* clock_ = nullptr;
  std::map<std::uint32_t, Timer> timers_;
  std::uint32_t next_id_ = 1;
  bool fail_starts_ = false;
};

}  // namespace platform

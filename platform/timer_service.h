// Periodic timers whose callback runs on a thread of the timer's own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class TimerService {
 public:
  virtual ~TimerService() = default;
  // Calls on_tick(due) for each deadline `due` (one period after the start, then every period), `lead`
  // ahead of it: a caller whose work must happen at the deadline gets the time to prepare it, and waits
  // out the rest itself. `due` is on the monotonic clock that platform::SteadyClock reads (a test double
  // uses its own clock). Returns the timer's id (never 0), or 0 when no timer could be started, or the
  // lead is negative or not shorter than the period.
  virtual std::uint32_t StartPeriodicAhead(std::chrono::milliseconds period, std::chrono::nanoseconds lead,
                                           std::function<void(std::chrono::nanoseconds due)> on_tick) = 0;
  // Calls on_tick every period from the timer's own thread, the first time one period after the start.
  std::uint32_t StartPeriodic(std::chrono::milliseconds period, std::function<void()> on_tick) {
    if (!on_tick) return 0;
    return StartPeriodicAhead(period, std::chrono::nanoseconds::zero(),
                              [tick = std::move(on_tick)](std::chrono::nanoseconds) { tick(); });
  }
  // Returns once that timer's thread calls on_tick no more. An unknown id does nothing.
  virtual void Stop(std::uint32_t id) = 0;
};

}  // namespace platform

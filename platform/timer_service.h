// Periodic timers whose callback runs on a thread of the timer's own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class TimerService {
 public:
  virtual ~TimerService() = default;
  // Calls on_tick every period from the timer's own thread, the first time one period after the start.
  // Returns the timer's id (never 0), or 0 when no timer could be started.
  virtual std::uint32_t StartPeriodic(std::chrono::milliseconds period, std::function<void()> on_tick) = 0;
  // Returns once that timer's thread calls on_tick no more. An unknown id does nothing.
  virtual void Stop(std::uint32_t id) = 0;
};

}  // namespace platform

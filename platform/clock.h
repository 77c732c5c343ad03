// Monotonic time, injected wherever the program waits or stamps: the real clock, and a virtual one with
// which tests run every wait instantly.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::nanoseconds Now() const = 0;  // monotonic
  // Returns once Now() >= deadline.
  virtual void BusyWaitUntil(std::chrono::nanoseconds deadline) = 0;
  // The same, giving the processor up meanwhile: for a wait whose end must be met closely by a thread
  // that does nothing else meanwhile. A clock that cannot sleep waits as BusyWaitUntil does.
  virtual void SleepUntil(std::chrono::nanoseconds deadline) { BusyWaitUntil(deadline); }
};

// Sleeps until CLOCK_MONOTONIC reads deadline (an absolute time, so lateness never adds up); a signal
// does not end the sleep early.
void SleepUntilMonotonic(std::chrono::nanoseconds deadline);

// std::chrono::steady_clock. BusyWaitUntil spins on purpose: the waits between requests are short, and
// they must not let the caller's thread process anything else meanwhile.
// SleepUntil sleeps to just before the absolute deadline (clock_nanosleep) and spins the last
// kSleepSpinTail.
inline constexpr std::chrono::microseconds kSleepSpinTail{200};
class SteadyClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() const override;
  void BusyWaitUntil(std::chrono::nanoseconds deadline) override;
  void SleepUntil(std::chrono::nanoseconds deadline) override;
};

// Time moves only when told: Advance, Set, or BusyWaitUntil, which jumps straight to the deadline.
// Starts at 0. Safe to read from any thread.
class VirtualClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() const override;
  void BusyWaitUntil(std::chrono::nanoseconds deadline) override;
  void Advance(std::chrono::nanoseconds d);
  void Set(std::chrono::nanoseconds t);
  // Called on the moving thread each time the time has moved (a test's timers follow it). Set it
  // before the clock is shared.
  void SetOnMove(std::function<void()> on_move) { on_move_ = std::move(on_move); }

 private:
  void Moved() const {
    if (on_move_) on_move_();
  }
  std::atomic<std::int64_t> now_ns_{0};
  std::function<void()> on_move_;
};

// Blocks for ms milliseconds on clock and returns the milliseconds that actually went by (>= ms).
// A negative or NaN ms waits for nothing.
double WaitMs(Clock& clock, double ms);

// How often the wait below looks up from its clock.
inline constexpr std::chrono::microseconds kWaitPollPeriod{250};

// As WaitMs, calling between() each kWaitPollPeriod of the wait (and once at its end): the caller's
// thread serves what must not wait that long, such as a tick that falls due.
double WaitMs(Clock& clock, double ms, const std::function<void()>& between);

}  // namespace platform

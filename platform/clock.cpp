#include "platform/clock.h"

#include <time.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <thread>

namespace platform {

namespace {

using std::chrono::nanoseconds;

// Rounded up, so that the wait never ends short of ms; saturates instead of overflowing.
nanoseconds DeadlineAfter(nanoseconds start, double ms) {
  const double wanted_ns = std::ceil(ms * 1e6);
  const double room_ns = static_cast<double>(nanoseconds::max().count() - start.count());
  if (wanted_ns >= room_ns) return nanoseconds::max();
  return start + nanoseconds(static_cast<nanoseconds::rep>(wanted_ns));
}

}  // namespace

void SleepUntilMonotonic(nanoseconds deadline) {
  timespec wake{};
  wake.tv_sec = static_cast<time_t>(deadline.count() / 1'000'000'000);
  wake.tv_nsec = static_cast<long>(deadline.count() % 1'000'000'000);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
  }
}

nanoseconds SteadyClock::Now() const { return std::chrono::steady_clock::now().time_since_epoch(); }

void SteadyClock::BusyWaitUntil(nanoseconds deadline) {
  while (Now() < deadline) std::this_thread::yield();
}

void SteadyClock::SleepUntil(nanoseconds deadline) {
  // std::chrono::steady_clock is CLOCK_MONOTONIC here, so its readings are the sleep's deadlines. The
  // sleep ends kSleepSpinTail early, and the rest is spun: a wake-up comes late by up to about that
  // much, and would otherwise be late by all of it.
  static_assert(std::chrono::steady_clock::is_steady);
  const nanoseconds wake_at = deadline - kSleepSpinTail;
  if (wake_at > Now()) SleepUntilMonotonic(wake_at);
  while (Now() < deadline) {
  }
}

nanoseconds VirtualClock::Now() const { return nanoseconds(now_ns_.load()); }

void VirtualClock::BusyWaitUntil(nanoseconds deadline) {
  std::int64_t current = now_ns_.load();
  while (current < deadline.count() && !now_ns_.compare_exchange_weak(current, deadline.count())) {
  }
  Moved();
}

void VirtualClock::Advance(nanoseconds d) {
  now_ns_.fetch_add(d.count());
  Moved();
}

void VirtualClock::Set(nanoseconds t) {
  now_ns_.store(t.count());
  Moved();
}

double WaitMs(Clock& clock, double ms) { return WaitMs(clock, ms, {}); }

double WaitMs(Clock& clock, double ms, const std::function<void()>& between) {
  const double wanted = ms > 0.0 ? ms : 0.0;  // also turns NaN into 0
  const nanoseconds start = clock.Now();
  const auto elapsed_ms = [&] {
    return std::chrono::duration<double, std::milli>(clock.Now() - start).count();
  };
  nanoseconds deadline = DeadlineAfter(start, wanted);
  double elapsed = elapsed_ms();
  while (elapsed < wanted) {
    if (between) {
      const nanoseconds now = clock.Now();
      const nanoseconds slice_end = deadline - now > kWaitPollPeriod ? now + kWaitPollPeriod : deadline;
      clock.BusyWaitUntil(slice_end);
      between();
      if (clock.Now() < deadline) continue;
    } else {
      clock.BusyWaitUntil(deadline);
    }
    elapsed = elapsed_ms();
    // Floating-point rounding can leave the reading a hair short of ms at the deadline itself.
    if (elapsed < wanted && deadline != nanoseconds::max()) deadline += nanoseconds(1);
  }
  return elapsed;
}

}  // namespace platform

// Virtual time and the blocking wait built on the clock interface.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/clock.h"

namespace platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(VirtualClock, MovesOnlyWhenTold) {
  VirtualClock clock;
  EXPECT_EQ(clock.Now(), nanoseconds(0));
  clock.Advance(milliseconds(40));
  EXPECT_EQ(clock.Now(), milliseconds(40));
  clock.Set(nanoseconds(123));
  EXPECT_EQ(clock.Now(), nanoseconds(123));
  clock.BusyWaitUntil(nanoseconds(1000));
  EXPECT_EQ(clock.Now(), nanoseconds(1000));
  // A deadline already passed leaves the time where it is.
  clock.BusyWaitUntil(nanoseconds(10));
  EXPECT_EQ(clock.Now(), nanoseconds(1000));
}

TEST(WaitMs, WaitsExactlyTheRequestedTimeOnAVirtualClock) {
  VirtualClock clock;
  clock.Set(milliseconds(7));
  EXPECT_DOUBLE_EQ(WaitMs(clock, 50.0), 50.0);
  EXPECT_EQ(clock.Now(), milliseconds(57));
  // Fractions of a millisecond are kept, rounded up to the next nanosecond.
  EXPECT_GE(WaitMs(clock, 0.0005), 0.0005);
  EXPECT_EQ(clock.Now(), milliseconds(57) + nanoseconds(500));
}

TEST(WaitMs, NothingToWaitForLeavesTheClockAlone) {
  VirtualClock clock;
  clock.Set(milliseconds(5));
  for (const double ms : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(WaitMs(clock, ms), 0.0) << ms;
    EXPECT_EQ(clock.Now(), milliseconds(5)) << ms;
  }
}

// A clock whose waits end late, as a busy machine's do.
class LateClock final : public Clock {
 public:
  explicit LateClock(nanoseconds lateness) : lateness_(lateness) {}
  nanoseconds Now() const override { return now_; }
  void BusyWaitUntil(nanoseconds deadline) override {
    if (now_ < deadline) now_ = deadline + lateness_;
  }

 private:
  nanoseconds lateness_;
  nanoseconds now_{0};
};

TEST(WaitMs, ReportsTheTimeThatReallyWentByNotTheTimeAskedFor) {
  LateClock clock(milliseconds(3));
  EXPECT_DOUBLE_EQ(WaitMs(clock, 50.0), 53.0);
}

// A coarse counter: every reading moves time on by one fixed step, like the loop over a
// performance counter does.
class SteppingClock final : public Clock {
 public:
  explicit SteppingClock(nanoseconds step) : step_(step) {}
  nanoseconds Now() const override {
    const nanoseconds reading = now_;
    now_ += step_;
    return reading;
  }
  void BusyWaitUntil(nanoseconds deadline) override {
    while (Now() < deadline) {
    }
  }

 private:
  nanoseconds step_;
  mutable nanoseconds now_{0};
};

TEST(WaitMs, NeverEndsShortOfTheRequestOnACoarseClock) {
  for (const double ms : {0.1, 1.0, 49.999, 50.0}) {
    SteppingClock clock(nanoseconds(333'333));
    const double elapsed = WaitMs(clock, ms);
    EXPECT_GE(elapsed, ms);
    EXPECT_LT(elapsed, ms + 1.0) << "waited far past the request";
  }
}

TEST(SteadyClock, BusyWaitReturnsOnlyOnceTheDeadlineIsReached) {
  SteadyClock clock;
  const nanoseconds deadline = clock.Now() + std::chrono::microseconds(200);
  clock.BusyWaitUntil(deadline);
  EXPECT_GE(clock.Now(), deadline);
  EXPECT_GE(WaitMs(clock, 0.2), 0.2);
}

}  // namespace
}  // namespace platform

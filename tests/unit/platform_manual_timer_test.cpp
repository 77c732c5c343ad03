// The hand-fired timer double that the window tests drive the tick with.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/manual_timer_service.h"

namespace platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Drives ManualTimerService by hand and checks which callbacks run, in what order and with which
// deadline. FireAll calls the running timers once whatever their periods, while FireDue goes by
// the VirtualClock and calls a timer for each deadline that, less its lead, has been reached.
// Starting a timer returns an id for Stop and PeriodOf, or 0 when the start is refused.
TEST(ManualTimerService, FiresEachRunningTimerOncePerRound) {
  ManualTimerService timers;
  std::string calls;
  const std::uint32_t a = timers.StartPeriodic(milliseconds(40), [&] { calls += 'a'; });
  const std::uint32_t b = timers.StartPeriodic(milliseconds(10), [&] { calls += 'b'; });
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(timers.RunningCount(), 2u);
  EXPECT_EQ(timers.PeriodOf(a), milliseconds(40));
  EXPECT_EQ(timers.PeriodOf(b), milliseconds(10));

  timers.FireAll();
  timers.FireAll();
  EXPECT_EQ(calls, "abab");

  timers.Stop(a);
  timers.FireAll();
  EXPECT_EQ(calls, "ababb");
  EXPECT_EQ(timers.RunningCount(), 1u);
  EXPECT_EQ(timers.PeriodOf(a), std::nullopt);

  timers.Stop(a);       // already stopped
  timers.Stop(12345u);  // never started
  // 0 is what a refused start returns, so stopping such an id must leave the other timers running.
  timers.Stop(0u);
  EXPECT_EQ(timers.RunningCount(), 1u);
}

TEST(ManualTimerService, RefusesWhatNoRealTimerCouldRun) {
  ManualTimerService timers;
  EXPECT_EQ(timers.StartPeriodic(milliseconds(0), [] {}), 0u);
  EXPECT_EQ(timers.StartPeriodic(milliseconds(-40), [] {}), 0u);
  EXPECT_EQ(timers.StartPeriodic(milliseconds(40), nullptr), 0u);
  // Makes even a valid start fail, so that callers' handling of a refusal can be tested; the same
  // arguments succeed again once it is switched off.
  timers.FailStarts(true);
  EXPECT_EQ(timers.StartPeriodic(milliseconds(40), [] {}), 0u);
  EXPECT_EQ(timers.RunningCount(), 0u);
  timers.FailStarts(false);
  EXPECT_NE(timers.StartPeriodic(milliseconds(40), [] {}), 0u);
}

TEST(ManualTimerService, CallbackMayStopTimersAndStartNewOnesDuringARound) {
  ManualTimerService timers;
  std::string calls;
  // Both ids are declared ahead of the callbacks and captured by reference: second gets its value
  // only after the first callback is created, but before any round fires.
  std::uint32_t second = 0;
  std::uint32_t first = 0;
  first = timers.StartPeriodic(milliseconds(40), [&] {
    calls += '1';
    timers.Stop(first);   // its own
    timers.Stop(second);  // one not yet called this round
    // A timer started during a round waits for the next one, hence "1" after the first round and
    // "1n" after the second.
    timers.StartPeriodic(milliseconds(40), [&] { calls += 'n'; });
  });
  second = timers.StartPeriodic(milliseconds(40), [&] { calls += '2'; });

  timers.FireAll();
  EXPECT_EQ(calls, "1");
  timers.FireAll();
  EXPECT_EQ(calls, "1n");
  EXPECT_EQ(timers.RunningCount(), 1u);
}

TEST(ManualTimerService, WithALeadEachTickComesThatMuchBeforeItsDeadlineAndNamesIt) {
  VirtualClock clock;
  // Starting at 100 ms puts the deadlines at 140, 180, 220 and 260 ms. With the 2 ms lead they are
  // reached at 138, 178, 218 and 258, so at 250 ms the second and third are due and the fourth is
  // not.
  clock.Set(milliseconds(100));
  ManualTimerService timers(clock);
  std::vector<std::pair<nanoseconds, nanoseconds>> calls;  // (clock at the call, deadline passed)
  ASSERT_NE(timers.StartPeriodicAhead(milliseconds(40), microseconds(2000),
                                      [&](nanoseconds due) { calls.emplace_back(clock.Now(), due); }),
            0u);
  clock.Set(microseconds(137'999));
  timers.FireDue();
  EXPECT_TRUE(calls.empty());
  clock.Set(milliseconds(138));
  timers.FireDue();
  timers.FireDue();              // once per deadline
  clock.Set(milliseconds(250));  // two deadlines reached at once (less the lead), in their order
  timers.FireDue();
  const std::vector<std::pair<nanoseconds, nanoseconds>> expected = {
      {milliseconds(138), milliseconds(140)},
      {milliseconds(250), milliseconds(180)},
      {milliseconds(250), milliseconds(220)},
  };
  EXPECT_EQ(calls, expected);
  // Fired by hand, a tick is due at the clock's time, whatever its lead.
  timers.FireAll();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls.back().second, milliseconds(250));
}

TEST(ManualTimerService, RefusesALeadThatIsNegativeOrNotShorterThanThePeriod) {
  ManualTimerService timers;
  const auto tick = [](nanoseconds) {};
  EXPECT_EQ(timers.StartPeriodicAhead(milliseconds(40), nanoseconds(-1), tick), 0u);
  EXPECT_EQ(timers.StartPeriodicAhead(milliseconds(40), milliseconds(40), tick), 0u);
  // The lead may run from 0 up to just under the period: 39.999 ms of 40 is accepted, 40 is not.
  EXPECT_NE(timers.StartPeriodicAhead(milliseconds(40), microseconds(39'999), tick), 0u);
  EXPECT_NE(timers.StartPeriodicAhead(milliseconds(40), nanoseconds(0), tick), 0u);
  EXPECT_EQ(timers.RunningCount(), 2u);
}

}  // namespace
}  // namespace platform

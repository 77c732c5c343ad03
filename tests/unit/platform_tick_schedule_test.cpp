// The schedule the real periodic timer sleeps to.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/tick_schedule.h"

namespace platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Checks, on a 40 ms grid counted from the start, which tick index comes next once a tick's work
// has ended.
struct ScheduleCase {
  const char* what;
  microseconds since_start;  // when the last tick's work ended
  std::int64_t last_tick;
  std::int64_t expected_next;
};

TEST(NextTickIndex, FollowsTheStartNotTheLastTickAndSkipsWhatAStallMissed) {
  // Each expected index is the larger of last_tick + 1 and since_start / 40 ms rounded up: 175 ms
  // gives 4.375, so 5, while exactly 160 ms stays 4. At 10 ms, last_tick + 1 wins.
  const ScheduleCase cases[] = {
      {"a tick that ran late keeps the next one on the grid", microseconds(40'900), 1, 2},
      {"work done well inside the period", microseconds(80'100), 2, 3},
      {"a stall past two deadlines skips them", microseconds(175'000), 2, 5},
      {"work ending exactly on a deadline still gets that tick", microseconds(160'000), 2, 4},
      {"a clock reading behind the last tick still moves on", microseconds(10'000), 3, 4},
  };
  for (const ScheduleCase& c : cases) {
    EXPECT_EQ(NextTickIndex(c.since_start, milliseconds(40), c.last_tick), c.expected_next) << c.what;
  }
}

}  // namespace
}  // namespace platform

// A thread asks for short turns of the processor (so that it runs soon after it wakes): what the system
// then keeps, and that a thread which asked to be run as batch or idle work is left so.
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/prompt_wake_ups.h"

namespace platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// On a thread of its own, so that the test runner's thread keeps its turns.
void OnOwnThread(const std::function<void()>& body) { std::thread(body).join(); }

bool SystemKeepsTurnsPerThread() {
  bool kept = false;
  OnOwnThread([&] {
    const std::optional<nanoseconds> slice = OwnTimeSlice();
    kept = slice && slice->count() > 0;
  });
  return kept;
}

TEST(PromptWakeUps, TheThreadGetsTheTurnItAskedForWithinTheSystemsBounds) {
  if (!SystemKeepsTurnsPerThread()) GTEST_SKIP() << "this system keeps no turn length per thread";
  struct Case {
    microseconds asked;
    nanoseconds kept;
  };
  const Case cases[] = {
      {kPromptWakeUpSlice, microseconds(100)},
      {microseconds(250), microseconds(250)},
      {microseconds(20), microseconds(100)},       // the shortest turn the system gives
      {microseconds(500'000), milliseconds(100)},  // the longest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked.count());
    OnOwnThread([&] {
      EXPECT_TRUE(AskForPromptWakeUps(c.asked));
      EXPECT_EQ(OwnTimeSlice(), c.kept);
      EXPECT_EQ(::sched_getscheduler(0), SCHED_OTHER);
    });
  }
}

TEST(PromptWakeUps, ABatchOrIdleThreadIsLeftAsItAsked) {
  for (const int policy : {SCHED_BATCH, SCHED_IDLE}) {
    SCOPED_TRACE(policy);
    OnOwnThread([&] {
      const sched_param none{};
      ASSERT_EQ(::sched_setscheduler(0, policy, &none), 0);
      const std::optional<nanoseconds> before = OwnTimeSlice();
      EXPECT_FALSE(AskForPromptWakeUps());
      EXPECT_EQ(::sched_getscheduler(0), policy);
      EXPECT_EQ(OwnTimeSlice(), before);
    });
  }
}

}  // namespace
}  // namespace platform

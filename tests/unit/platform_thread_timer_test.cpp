// The timer threads of the program: ticks on absolute deadlines until stopped. Real threads and real
// time, but only to see that ticks come and stop; nothing here measures how punctual they are.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/thread_timer_service.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 5s;  // only bounds a wait that should end at once; never a timing check

template <typename Condition>
bool PollUntil(Condition condition) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(ThreadTimerService, TicksUntilStopped) {
  ThreadTimerService timers;
  std::atomic<int> ticks{0};
  const std::uint32_t id = timers.StartPeriodic(5ms, [&] { ++ticks; });
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(PollUntil([&] { return ticks.load() >= 3; }));
  timers.Stop(id);
  const int at_stop = ticks.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), at_stop) << "ticked after Stop returned";
  timers.Stop(id);  // a second time: nothing
}

TEST(ThreadTimerService, RefusesNonPositivePeriodsAndEmptyCallbacks) {
  ThreadTimerService timers;
  EXPECT_EQ(timers.StartPeriodic(0ms, [] {}), 0u);
  EXPECT_EQ(timers.StartPeriodic(-1ms, [] {}), 0u);
  EXPECT_EQ(timers.StartPeriodic(40ms, nullptr), 0u);
}

TEST(ThreadTimerService, ATickMayStopItsOwnTimer) {
  std::atomic<int> ticks{0};
  {
    ThreadTimerService timers;
    std::atomic<std::uint32_t> id{0};
    std::atomic<bool> started{false};
    id = timers.StartPeriodic(2ms, [&] {
      while (!started.load()) std::this_thread::yield();
      ++ticks;
      timers.Stop(id.load());
    });
    ASSERT_NE(id.load(), 0u);
    started = true;
    ASSERT_TRUE(PollUntil([&] { return ticks.load() >= 1; }));
    std::this_thread::sleep_for(20ms);
  }  // the service joins the stopped thread here
  EXPECT_EQ(ticks.load(), 1);
}

TEST(ThreadTimerService, ATickAheadOfItsDeadlineNamesADeadlineOfTheSchedule) {
  ThreadTimerService timers;
  std::mutex mutex;
  std::vector<std::chrono::nanoseconds> dues;
  const std::uint32_t id = timers.StartPeriodicAhead(5ms, 2ms, [&](std::chrono::nanoseconds due) {
    const std::lock_guard lock(mutex);
    dues.push_back(due);
  });
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(PollUntil([&] {
    const std::lock_guard lock(mutex);
    return dues.size() >= 4;
  }));
  timers.Stop(id);
  // Deadlines on the start's grid, never repeated: a late tick skips deadlines, never shifts them.
  for (std::size_t i = 1; i < dues.size(); ++i) {
    const std::chrono::nanoseconds step = dues[i] - dues[i - 1];
    EXPECT_GT(step.count(), 0) << i;
    EXPECT_EQ(step % std::chrono::nanoseconds(5ms), std::chrono::nanoseconds::zero()) << i;
  }
  EXPECT_EQ(timers.StartPeriodicAhead(5ms, 5ms, [](std::chrono::nanoseconds) {}), 0u);
  EXPECT_EQ(timers.StartPeriodicAhead(5ms, -1ns, [](std::chrono::nanoseconds) {}), 0u);
}

TEST(ThreadTimerService, DestructorStopsTimersStillRunning) {
  std::atomic<int> ticks{0};
  {
    ThreadTimerService timers;
    ASSERT_NE(timers.StartPeriodic(3ms, [&] { ++ticks; }), 0u);
    ASSERT_NE(timers.StartPeriodic(7ms, [&] { ++ticks; }), 0u);
    ASSERT_TRUE(PollUntil([&] { return ticks.load() >= 2; }));
  }
  const int after = ticks.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), after);
}

}  // namespace
}  // namespace platform

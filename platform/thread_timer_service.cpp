/*
 * Runs each periodic timer on its own thread and keeps the timers in a map by id. The mutex guards
 * the map, the list of self-stopped timers and the next id, while a running thread reads just its
 * own Timer. Stopping sets a flag the thread checks around its sleep, and the join that follows is
 * made without the mutex.
 */
#include "platform/thread_timer_service.h"

#include <time.h>

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/prompt_wake_ups.h"
#include "platform/tick_schedule.h"

namespace platform {

namespace {

using Nanos = std::int64_t;
constexpr Nanos kNanosPerSecond = 1'000'000'000;

Nanos MonotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Nanos>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

}  // namespace

struct ThreadTimerService::Timer {
  std::function<void(std::chrono::nanoseconds)> on_tick;
  Nanos start = 0;
  Nanos period = 0;
  Nanos lead = 0;
  std::atomic<bool> stopping{false};
  std::thread thread;

  void Run() {
    // A tick that waits for the processor is late by as much; best effort (false changes nothing).
    AskForPromptWakeUps();
    Nanos tick = 1;
    while (!stopping.load()) {
      // With a 20 ms period and 5 ms lead, tick 1 is due at 20 and called at 15. If on_tick
      // returns at 48, then 48 + 5 = 53 rounds up to tick 3, due at 60; tick 2 is skipped.
      const Nanos due = start + tick * period;
      SleepUntilMonotonic(std::chrono::nanoseconds(due - lead));
      // A stop during the sleep must not be followed by one more tick.
      if (stopping.load()) return;
      on_tick(std::chrono::nanoseconds(due));
      // The next tick is the first whose call time (its deadline less the lead) has not passed.
      tick = NextTickIndex(std::chrono::nanoseconds(MonotonicNow() - start + lead),
                           std::chrono::nanoseconds(period), tick);
    }
  }
};

ThreadTimerService::ThreadTimerService() = default;

ThreadTimerService::~ThreadTimerService() {
  std::map<std::uint32_t, std::unique_ptr<Timer>> running;
  std::vector<std::unique_ptr<Timer>> finished;
  {
    const std::lock_guard lock(mutex_);
    // Taken out under the lock but joined after it, because a tick still running may call Stop,
    // which needs the mutex.
    running.swap(timers_);
    finished.swap(stopped_from_own_tick_);
  }
  // All are told first so that their last sleeps run out side by side.
  for (auto& [id, timer] : running) timer->stopping.store(true);
  for (auto& [id, timer] : running) timer->thread.join();
  for (auto& timer : finished) timer->thread.join();
}

std::uint32_t ThreadTimerService::StartPeriodicAhead(
    std::chrono::milliseconds period, std::chrono::nanoseconds lead,
    std::function<void(std::chrono::nanoseconds due)> on_tick) {
  if (period.count() <= 0 || lead.count() < 0 || lead >= period || !on_tick) return 0;
  auto timer = std::make_unique<Timer>();
  timer->on_tick = std::move(on_tick);
  timer->period = std::chrono::duration_cast<std::chrono::nanoseconds>(period).count();
  timer->lead = lead.count();
  timer->start = MonotonicNow();

  // Held until the timer is in the map, so two starts cannot choose the same id.
  const std::lock_guard lock(mutex_);
  std::uint32_t id = next_id_;
  while (id == 0 || timers_.contains(id)) ++id;
  next_id_ = id + 1;
  // The Timer stays at its heap address when the unique_ptr moves into the map.
  Timer& running = *timer;
  try {
    running.thread = std::thread([&running] { running.Run(); });
  } catch (const std::system_error&) {
    return 0;
  }
  timers_.emplace(id, std::move(timer));
  return id;
}

void ThreadTimerService::Stop(std::uint32_t id) {
  std::unique_ptr<Timer> timer;
  {
    const std::lock_guard lock(mutex_);
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    timer = std::move(found->second);
    timers_.erase(found);
    timer->stopping.store(true);
    // A thread cannot join itself, so its Timer is parked, still alive under the running callback,
    // until the destructor joins it.
    if (timer->thread.get_id() == std::this_thread::get_id()) {
      stopped_from_own_tick_.push_back(std::move(timer));
      return;
    }
  }
  timer->thread.join();
}

}  // namespace platform

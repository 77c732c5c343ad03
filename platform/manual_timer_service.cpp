/*
 * Keeps timers in a map by id and runs their callbacks on the thread that asks. FireAll calls each
 * once and leaves the deadlines alone, while FireDue works through the deadlines the clock has
 * reached. Both allow a callback to start or stop timers, so neither holds an iterator across a
 * call.
 */
#include "platform/manual_timer_service.h"

#include <utility>
#include <vector>

namespace platform {

std::uint32_t ManualTimerService::StartPeriodicAhead(
    std::chrono::milliseconds period, std::chrono::nanoseconds lead,
    std::function<void(std::chrono::nanoseconds due)> on_tick) {
  if (fail_starts_ || period.count() <= 0 || lead.count() < 0 || lead >= period || !on_tick) return 0;
  // 0 means failure to the caller, so it is skipped, as is an id still running after the counter
  // has wrapped.
  std::uint32_t id = next_id_;
  while (id == 0 || timers_.contains(id)) ++id;
  next_id_ = id + 1;
  const std::chrono::nanoseconds start = clock_ != nullptr ? clock_->Now() : std::chrono::nanoseconds{};
  timers_.emplace(id, Timer{period, lead, std::move(on_tick), start + period});
  return id;
}

void ManualTimerService::Stop(std::uint32_t id) { timers_.erase(id); }

void ManualTimerService::FireAll() {
  std::vector<std::uint32_t> round;
  round.reserve(timers_.size());
  for (const auto& [id, timer] : timers_) round.push_back(id);
  const std::chrono::nanoseconds now = clock_ != nullptr ? clock_->Now() : std::chrono::nanoseconds{};
  for (const std::uint32_t id : round) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) continue;
    // A copy, because the callback may stop its own timer and so destroy the stored function.
    const std::function<void(std::chrono::nanoseconds)> on_tick = found->second.on_tick;
    on_tick(now);
  }
}

void ManualTimerService::FireDue() {
  if (clock_ == nullptr) return;
  for (;;) {
    const std::chrono::nanoseconds now = clock_->Now();
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // With period 10 ms and lead 2 ms, started at 0, a clock at 28 ms fires the deadlines 10, 20
      // and 30, since 30 - 2 = 28. On equal deadlines the lower id goes first.
      if (it->second.next_due - it->second.lead <= now &&
          (due == timers_.end() || it->second.next_due < due->second.next_due)) {
        due = it;
      }
    }
    if (due == timers_.end()) return;
    const std::chrono::nanoseconds deadline = due->second.next_due;
    // Moved on before the call, because the callback may erase this timer.
    due->second.next_due += due->second.period;
    const std::function<void(std::chrono::nanoseconds)> on_tick = due->second.on_tick;
    on_tick(deadline);
  }
}

std::optional<std::chrono::milliseconds> ManualTimerService::PeriodOf(std::uint32_t id) const {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return std::nullopt;
  return found->second.period;
}

}  // namespace platform

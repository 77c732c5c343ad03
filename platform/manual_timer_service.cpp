#include "platform/manual_timer_service.h"

#include <utility>
#include <vector>

namespace platform {

std::uint32_t ManualTimerService::StartPeriodic(std::chrono::milliseconds period,
                                                std::function<void()> on_tick) {
  if (fail_starts_ || period.count() <= 0 || !on_tick) return 0;
  std::uint32_t id = next_id_;
  while (id == 0 || timers_.contains(id)) ++id;
  next_id_ = id + 1;
  timers_.emplace(id, Timer{period, std::move(on_tick)});
  return id;
}

void ManualTimerService::Stop(std::uint32_t id) { timers_.erase(id); }

void ManualTimerService::FireAll() {
  std::vector<std::uint32_t> round;
  round.reserve(timers_.size());
  for (const auto& [id, timer] : timers_) round.push_back(id);
  for (const std::uint32_t id : round) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) continue;
    // A copy, because the callback may stop its own timer and so destroy the stored function.
    const std::function<void()> on_tick = found->second.on_tick;
    on_tick();
  }
}

std::optional<std::chrono::milliseconds> ManualTimerService::PeriodOf(std::uint32_t id) const {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return std::nullopt;
  return found->second.period;
}

}  // namespace platform

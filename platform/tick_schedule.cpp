#include "platform/tick_schedule.h"

#include <algorithm>

namespace platform {

std::int64_t NextTickIndex(std::chrono::nanoseconds since_start, std::chrono::nanoseconds period,
                           std::int64_t last_tick) {
  // The first deadline not yet passed; one falling exactly on since_start is still due.
  const std::int64_t first_due = (since_start.count() + period.count() - 1) / period.count();
  return std::max(last_tick + 1, first_due);
}

}  // namespace platform

// Which tick a periodic timer waits for next: tick k is due at start + k * period.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// The first tick after last_tick whose deadline has not passed at since_start. Deadlines come from the start,
// never from when the last tick ran, so lateness does not accumulate; ticks whose time passed during a stall
// are skipped instead of being fired back to back.
std::int64_t NextTickIndex(std::chrono::nanoseconds since_start, std::chrono::nanoseconds period,
                           std::int64_t last_tick);

}  // namespace platform

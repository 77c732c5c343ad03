// The floor of the ArtDmx stream's timing: a thread of nothing but clock_nanosleep to absolute
// deadlines one period apart, stamping each wake-up. Run beside the program, it shows what the machine
// lets any sleeping thread have at that moment.
#pragma once

#include <time.h>

#include <chrono>
#include <cstddef>
#include <vector>

namespace lumivane::bench {

inline std::vector<std::chrono::steady_clock::time_point> BareTickLoop(std::size_t wakeups,
                                                                       std::chrono::milliseconds period) {
  std::vector<std::chrono::steady_clock::time_point> stamps;
  stamps.reserve(wakeups);
  timespec next{};
  ::clock_gettime(CLOCK_MONOTONIC, &next);
  for (std::size_t i = 0; i < wakeups; ++i) {
    next.tv_nsec += std::chrono::nanoseconds(period).count();
    while (next.tv_nsec >= 1'000'000'000) {
      next.tv_nsec -= 1'000'000'000;
      ++next.tv_sec;
    }
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
    }
    stamps.push_back(std::chrono::steady_clock::now());
  }
  return stamps;
}

}  // namespace lumivane::bench

// The cost of one call, measured the way every benchmark here reports it: the median of five runs of
// `calls` calls, and the heap allocations per call (with counting_allocator.h in the program).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "bench/counting_allocator.h"

namespace lumivane::bench {

struct PerCall {
  double median_ns;
  double allocations_per_call;
};

// before_run runs ahead of each run, outside the timing (a log to empty, say).
inline PerCall MeasurePerCall(long calls, const std::function<void()>& before_run,
                              const std::function<void()>& call) {
  constexpr int kRuns = 5;
  std::vector<double> ns;
  std::size_t allocations = 0;
  for (int run = 0; run < kRuns; ++run) {
    before_run();
    const std::size_t before = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) call();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    allocations += AllocationCount() - before;
    ns.push_back(std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(calls));
  }
  std::sort(ns.begin(), ns.end());
  return {ns[kRuns / 2], static_cast<double>(allocations) / (static_cast<double>(calls) * kRuns)};
}

}  // namespace lumivane::bench

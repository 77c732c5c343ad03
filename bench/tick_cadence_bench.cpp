// How evenly the real periodic timer ticks at the program's 40 ms: median, 99th percentile and maximum
// of |interval - 40 ms| over a run, and the drift of the last tick from its schedule.
// Usage: tick_cadence_bench [ticks]   (default 500, about 20 s)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/thread_timer_service.h"

namespace {

constexpr std::chrono::milliseconds kTickPeriodMs{40};
constexpr std::size_t kDefaultTicks = 500;

// Nearest-rank percentile of an ascending, non-empty list; with an empty one, size() - 1 would
// wrap. For 499 values and 0.99, 0.99 x 498 = 493.02 rounds to index 493.
double Percentile(const std::vector<double>& sorted, double fraction) {
  const auto index = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(sorted.size() - 1)));
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t ticks = kDefaultTicks;
  if (argc > 1) {
    const long parsed = std::strtol(argv[1], nullptr, 10);
    // One interval needs two stamps. Text that is no number parses as 0 and is refused here too.
    if (parsed < 2) {
      std::fprintf(stderr, "usage: %s [ticks >= 2]\n", argv[0]);
      return 2;
    }
    ticks = static_cast<std::size_t>(parsed);
  }

  // Sized before the timer starts, so the callback writes into existing slots and does not
  // allocate.
  std::vector<std::chrono::steady_clock::time_point> stamps(ticks);
  std::atomic<std::size_t> seen{0};
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;

  platform::ThreadTimerService timers;
  const auto started = std::chrono::steady_clock::now();
  const std::uint32_t id = timers.StartPeriodic(kTickPeriodMs, [&] {
    const auto now = std::chrono::steady_clock::now();
    const std::size_t index = seen.fetch_add(1);
    // Ticks that arrive after the last wanted one still raise the counter, but must not write past
    // the end of stamps.
    if (index >= ticks) return;
    stamps[index] = now;
    if (index + 1 == ticks) {
      // The flag changes under the mutex, so the waiting thread cannot miss the notification
      // between testing it and going to sleep. The same lock makes the stamps visible to that
      // thread.
      const std::lock_guard lock(mutex);
      finished = true;
      done.notify_all();
    }
  });
  if (id == 0) {
    std::fprintf(stderr, "could not start the timer\n");
    return 1;
  }
  {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
  }
  timers.Stop(id);

  const double period_ms = std::chrono::duration<double, std::milli>(kTickPeriodMs).count();
  std::vector<double> jitter_ms;
  jitter_ms.reserve(ticks - 1);
  for (std::size_t i = 1; i < ticks; ++i) {
    const double interval = std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count();
    // Early and late ticks count alike: intervals of 39.5 ms and 40.5 ms both give 0.5.
    jitter_ms.push_back(interval < period_ms ? period_ms - interval : interval - period_ms);
  }
  std::sort(jitter_ms.begin(), jitter_ms.end());
  // Tick n is due n periods after started, so the last of 500 is due at 20,000 ms; a stamp at
  // 20,000.3 ms gives 0.3, and a negative result means it came early.
  const double drift_ms = std::chrono::duration<double, std::milli>(stamps.back() - started).count() -
                          period_ms * static_cast<double>(ticks);

  std::printf("ticks: %zu at %.0f ms (%zu intervals)\n", ticks, period_ms, jitter_ms.size());
  std::printf("|interval - %.0f ms| median: %.3f ms\n", period_ms, Percentile(jitter_ms, 0.5));
  std::printf("|interval - %.0f ms| p99:    %.3f ms\n", period_ms, Percentile(jitter_ms, 0.99));
  std::printf("|interval - %.0f ms| max:    %.3f ms\n", period_ms, jitter_ms.back());
  std::printf("last tick behind its schedule: %.3f ms\n", drift_ms);
  return 0;
}

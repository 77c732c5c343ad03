// The DMX page's ArtDmx stream against its floor, in one run: the program (real timer thread and
// user-interface loop, datagrams to a sender that stamps them) and, at the same time on a thread of
// its own, a bare loop of clock_nanosleep to absolute 40 ms deadlines. Prints the median, the 99th
// percentile and the largest |interval - 40 ms| of each and the ratio of the two 99th percentiles.
// No socket. Usage: artdmx_cadence_bench [intervals]   (default 750, about 30 s)

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bare_tick_loop.h"
#include "bench/dmx_page_program.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kTickPeriodMs{40};
constexpr long kDefaultIntervals = 750;

struct Spread {
  double median_ms = 0;
  double p99_ms = 0;
  double max_ms = 0;
};

Spread SpreadOf(const std::vector<Clock::time_point>& stamps) {
  const double period = std::chrono::duration<double, std::milli>(kTickPeriodMs).count();
  std::vector<double> off;
  for (std::size_t i = 1; i < stamps.size(); ++i)
    off.push_back(
        std::fabs(std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count() - period));
  if (off.empty()) return {};
  std::sort(off.begin(), off.end());
  const auto at = [&](double f) {
    return off[std::min(off.size() - 1,
                        static_cast<std::size_t>(std::lround(f * static_cast<double>(off.size() - 1))))];
  };
  return {at(0.5), at(0.99), off.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const long intervals = argc > 1 ? std::strtol(argv[1], nullptr, 10) : kDefaultIntervals;
  if (intervals < 2) {
    std::fprintf(stderr, "usage: %s [intervals >= 2]\n", argv[0]);
    return 2;
  }
  lumivane::bench::DmxPageProgram run("lumivane-cadence-bench-");
  vcl::TApplication& application = run.application;
  application.RunPending();
  run.sender.dmx.clear();

  const auto wanted = static_cast<std::size_t>(intervals) + 1;
  std::vector<Clock::time_point> bare;
  std::thread floor([&] { bare = lumivane::bench::BareTickLoop(wanted, kTickPeriodMs); });
  while (run.sender.dmx.size() < wanted) application.RunOne(std::chrono::milliseconds(100));
  floor.join();
  run.program.reset();

  const Spread dmx = SpreadOf(run.sender.dmx);
  const Spread base = SpreadOf(bare);
  std::printf("%ld intervals at 40 ms, measured together\n", intervals);
  std::printf("  DMX page ArtDmx       |interval-40| median %.3f  p99 %.3f  max %.3f ms\n", dmx.median_ms,
              dmx.p99_ms, dmx.max_ms);
  std::printf("  bare clock_nanosleep  |interval-40| median %.3f  p99 %.3f  max %.3f ms\n", base.median_ms,
              base.p99_ms, base.max_ms);
  std::printf("  p99 ratio %.2f\n", base.p99_ms > 0 ? dmx.p99_ms / base.p99_ms : 0.0);
  return 0;
}

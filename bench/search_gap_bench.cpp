// The ArtDmx stream across node searches on the real timer and clock: the DMX page is shown, a node
// search (two ArtPoll 50 ms apart) runs every 300 ms, and the largest gap between two ArtDmx is
// printed, beside the largest interval of a bare clock_nanosleep loop run at the same time (the floor:
// what the machine then lets any sleeping thread have). No socket: datagrams go to a sender that stamps
// them.
// Usage: search_gap_bench [searches]   (default 20)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bare_tick_loop.h"
#include "bench/dmx_page_program.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultSearches = 20;
constexpr auto kBetweenSearches = std::chrono::milliseconds(300);
constexpr auto kTickPeriod = std::chrono::milliseconds(40);

void RunFor(vcl::TApplication& application, Clock::duration span) {
  const auto until = Clock::now() + span;
  while (Clock::now() < until) application.RunOne(std::chrono::milliseconds(1));
}

}  // namespace

int main(int argc, char** argv) {
  const int searches = argc > 1 ? std::atoi(argv[1]) : kDefaultSearches;
  if (searches < 1) {
    std::fprintf(stderr, "usage: %s [searches >= 1]\n", argv[0]);
    return 2;
  }
  lumivane::bench::DmxPageProgram run("lumivane-gap-bench-");
  vcl::TApplication& application = run.application;
  lumivane::TForm1& form = run.Form1();
  RunFor(application, kBetweenSearches);
  run.sender.dmx.clear();
  const auto floor_wakeups = static_cast<std::size_t>(searches) * (kBetweenSearches / kTickPeriod);
  std::vector<Clock::time_point> bare;
  std::thread floor([&] { bare = lumivane::bench::BareTickLoop(floor_wakeups, kTickPeriod); });
  for (int i = 0; i < searches; ++i) {
    form.SpeedButton1->UserClick();
    RunFor(application, kBetweenSearches);
  }
  floor.join();
  run.program.reset();
  const std::vector<Clock::time_point>& dmx = run.sender.dmx;

  std::vector<double> gaps_ms;
  for (std::size_t i = 1; i < dmx.size(); ++i) {
    gaps_ms.push_back(std::chrono::duration<double, std::milli>(dmx[i] - dmx[i - 1]).count());
  }
  if (gaps_ms.empty()) {
    std::printf("no ArtDmx was sent\n");
    return 1;
  }
  std::sort(gaps_ms.begin(), gaps_ms.end());
  double bare_largest_ms = 0;
  for (std::size_t i = 1; i < bare.size(); ++i) {
    bare_largest_ms =
        std::max(bare_largest_ms, std::chrono::duration<double, std::milli>(bare[i] - bare[i - 1]).count());
  }
  std::printf(
      "%d node searches on the DMX page: %zu ArtDmx; gap median %.3f ms, p99 %.3f ms, largest %.3f ms "
      "(tick 40 ms); bare clock_nanosleep loop meanwhile: largest interval %.3f ms\n",
      searches, dmx.size(), gaps_ms[gaps_ms.size() / 2], gaps_ms[gaps_ms.size() * 99 / 100], gaps_ms.back(),
      bare_largest_ms);
  return 0;
}

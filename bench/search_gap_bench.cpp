// The ArtDmx stream across node searches on the real timer and clock: the DMX page is shown, a node
// search (two ArtPoll 50 ms apart) runs every 300 ms, and the largest gap between two ArtDmx is
// printed, beside the largest interval of a bare clock_nanosleep loop run at the same time (the floor:
// what the machine then lets any sleeping thread have). No socket: datagrams go to a sender that stamps
// them.
// Usage: search_gap_bench [searches]   (default 20)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Unit1.h"
#include "app/program.h"
#include "bench/bare_tick_loop.h"
#include "platform/clock.h"
#include "platform/datagram_sender.h"
#include "platform/host_interfaces.h"
#include "platform/prompt_wake_ups.h"
#include "platform/serial_ports.h"
#include "platform/thread_timer_service.h"
#include "vcl/forms.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultSearches = 20;
constexpr auto kBetweenSearches = std::chrono::milliseconds(300);
constexpr auto kTickPeriod = std::chrono::milliseconds(40);
constexpr std::size_t kOpCodeLo = 8;
constexpr std::uint8_t kOpDmxHi = 0x50;

class StampingSender final : public platform::DatagramSender {
 public:
  void SendTo(const std::string& /*host*/, std::uint16_t /*port*/,
              std::span<const std::uint8_t> bytes) override {
    if (bytes.size() > kOpCodeLo + 1 && bytes[kOpCodeLo + 1] == kOpDmxHi) dmx.push_back(Clock::now());
  }
  std::vector<Clock::time_point> dmx;
};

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
  const auto exe_dir =
      std::filesystem::temp_directory_path() / ("lumivane-gap-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(exe_dir);
  vcl::RecordingFrontEnd front_end;
  vcl::TApplication application(front_end);
  platform::AskForPromptWakeUps();  // as the program's runtime asks for its user-interface thread
  platform::SteadyClock clock;
  platform::ThreadTimerService timers;
  platform::FixedInterfaceLister interfaces(
      std::vector<platform::InterfaceAddress>{{"192.168.1.10", "255.255.255.0"}});
  platform::FixedSerialPortLister serial_ports;
  platform::TermiosSerialPort serial_port;  // never opened
  StampingSender sender;
  auto program = std::make_unique<lumivane::Program>(lumivane::SystemServices{
      application, sender, timers, clock, interfaces, serial_ports, serial_port, exe_dir, {}});
  lumivane::TForm1& form = program->Form1();
  form.PageControl1->UserShowPage(form.TabSheet3);
  RunFor(application, kBetweenSearches);
  sender.dmx.clear();
  const auto floor_wakeups = static_cast<std::size_t>(searches) * (kBetweenSearches / kTickPeriod);
  std::vector<Clock::time_point> bare;
  std::thread floor([&] { bare = lumivane::bench::BareTickLoop(floor_wakeups, kTickPeriod); });
  for (int i = 0; i < searches; ++i) {
    form.SpeedButton1->UserClick();
    RunFor(application, kBetweenSearches);
  }
  floor.join();
  program.reset();
  std::filesystem::remove_all(exe_dir);

  std::vector<double> gaps_ms;
  for (std::size_t i = 1; i < sender.dmx.size(); ++i) {
    gaps_ms.push_back(std::chrono::duration<double, std::milli>(sender.dmx[i] - sender.dmx[i - 1]).count());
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
      searches, sender.dmx.size(), gaps_ms[gaps_ms.size() / 2], gaps_ms[gaps_ms.size() * 99 / 100],
      gaps_ms.back(), bare_largest_ms);
  return 0;
}

// The DMX page's ArtDmx stream against its floor, in one run: the program (real timer thread and
// user-interface loop, datagrams to a sender that stamps them) and, at the same time on a thread of
// its own, a bare loop of clock_nanosleep to absolute 40 ms deadlines. Prints the median, the 99th
// percentile and the largest |interval - 40 ms| of each and the ratio of the two 99th percentiles.
// No socket. Usage: artdmx_cadence_bench [intervals]   (default 750, about 30 s)
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
constexpr std::chrono::milliseconds kTickPeriodMs{40};
constexpr long kDefaultIntervals = 750;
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
  const auto exe_dir =
      std::filesystem::temp_directory_path() / ("lumivane-cadence-bench-" + std::to_string(::getpid()));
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
  application.RunPending();
  sender.dmx.clear();

  const auto wanted = static_cast<std::size_t>(intervals) + 1;
  std::vector<Clock::time_point> bare;
  std::thread floor([&] { bare = lumivane::bench::BareTickLoop(wanted, kTickPeriodMs); });
  while (sender.dmx.size() < wanted) application.RunOne(std::chrono::milliseconds(100));
  floor.join();
  program.reset();
  std::filesystem::remove_all(exe_dir);

  const Spread dmx = SpreadOf(sender.dmx);
  const Spread base = SpreadOf(bare);
  std::printf("%ld intervals at 40 ms, measured together\n", intervals);
  std::printf("  DMX page ArtDmx       |interval-40| median %.3f  p99 %.3f  max %.3f ms\n", dmx.median_ms,
              dmx.p99_ms, dmx.max_ms);
  std::printf("  bare clock_nanosleep  |interval-40| median %.3f  p99 %.3f  max %.3f ms\n", base.median_ms,
              base.p99_ms, base.max_ms);
  std::printf("  p99 ratio %.2f\n", base.p99_ms > 0 ? dmx.p99_ms / base.p99_ms : 0.0);
  return 0;
}

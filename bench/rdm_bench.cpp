// What RDM reception costs with a full device table: HandleTodData with 242 UIDs (the most a datagram
// holds) against 500 known devices, and one DEVICE_INFO response, in nanoseconds and heap allocations
// per call. Usage: rdm_bench [calls per run]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/counting_allocator.h"
#include "bench/per_call.h"
#include "tests/support/rdm_packets.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

// ArtTodData for port 1, universe 0, TodFull, with device IDs first .. first + count - 1 of 4C56.
std::vector<std::uint8_t> TodData(std::uint32_t first, std::size_t count) {
  std::vector<lumivane::golden::Bytes> uids;
  for (std::uint32_t d = first; d < first + count; ++d) {
    uids.push_back({0x4C, 0x56, static_cast<std::uint8_t>(d >> 24), static_cast<std::uint8_t>(d >> 16),
                    static_cast<std::uint8_t>(d >> 8), static_cast<std::uint8_t>(d)});
  }
  return lumivane::golden::TodData(0, 0, 0x00, uids, lumivane::golden::TestSideCrc(uids));
}

// A GET DEVICE_INFO response from 4C56:device (footprint 12, start address 33), its checksum right.
std::vector<std::uint8_t> DeviceInfoReply(std::uint32_t device) {
  return lumivane::testing::RdmGetResponse(
      {0x4C, 0x56, static_cast<std::uint8_t>(device >> 24), static_cast<std::uint8_t>(device >> 16),
       static_cast<std::uint8_t>(device >> 8), static_cast<std::uint8_t>(device)},
      0x0060, lumivane::testing::DeviceInfo({.personalities = 3, .start_address = 33}));
}

lumivane::bench::PerCall Measure(lumivane::TForm1& f, const std::vector<std::uint8_t>& datagram,
                                 const std::function<void(std::span<const std::uint8_t>)>& handle,
                                 long calls) {
  // Received once, so RxPacket holds the datagram; the handler then reads it in place.
  f.NMUDP1DataReceived(datagram, "10.0.0.1");
  const auto received = std::span<const std::uint8_t>(f.RxPacket).first(datagram.size());
  return lumivane::bench::MeasurePerCall(
      calls, [&f] { f.Message->Clear(); }, [&handle, received] { handle(received); });
}

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::atol(argv[1]) : 2'000;
  if (calls < 1) {
    std::fprintf(stderr, "usage: %s [calls per run >= 1]\n", argv[0]);
    return 2;
  }
  lumivane::bench::BenchProgram program;
  lumivane::TForm1& f = program.Form1();
  f.PageControl1->SetActivePage(f.TabSheet1);  // no tick runs here; keep the page quiet all the same
  f.NMUDP1DataReceived(TodData(1, 242), "10.0.0.1");
  f.NMUDP1DataReceived(TodData(243, 242), "10.0.0.1");
  f.NMUDP1DataReceived(TodData(485, 16), "10.0.0.1");
  if (f.Devices.DeviceCount != 500) {
    std::fprintf(stderr, "expected 500 devices, have %d\n", f.Devices.DeviceCount);
    return 1;
  }
  f.ComboBox_UID->SetItemIndex(0);
  const auto tod = [&f](std::span<const std::uint8_t> d) { f.HandleTodData(d, "10.0.0.1"); };
  const auto reply = [&f](std::span<const std::uint8_t> d) { f.HandleRdmReply(d, "10.0.0.1"); };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> datagram;
    std::function<void(std::span<const std::uint8_t>)> handle;
  };
  const Case cases[] = {
      {"HandleTodData, 242 UIDs, the last 242 of the 500 known (scan to the end)", TodData(259, 242), tod},
      {"HandleTodData, 242 UIDs none known; the table fills to 512, then says full", TodData(2000, 242), tod},
      {"DEVICE_INFO of device 500 (table and its item, not the panel)", DeviceInfoReply(500), reply},
      {"DEVICE_INFO of device 1 (the panel's: table, item and page)", DeviceInfoReply(1), reply},
  };
  std::printf("RDM reception with %d devices known, %ld calls x 5 runs per case\n", f.Devices.DeviceCount,
              calls);
  for (const Case& c : cases) {
    const lumivane::bench::PerCall r = Measure(f, c.datagram, c.handle, calls);
    std::printf("  %-76s %9.1f ns/call  %6.2f allocations/call\n", c.what, r.median_ns,
                r.allocations_per_call);
  }
  return f.Devices.DeviceCount == 512 ? 0 : 1;
}

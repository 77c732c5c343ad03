// What one ArtPollReply costs with 256 nodes known: HandleArtPollReply reading the reply in place,
// scanning the table, logging and updating the page and the tree, in nanoseconds and heap allocations per
// call. Usage: poll_reply_bench [calls per run]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/counting_allocator.h"
#include "bench/per_call.h"

namespace {

// A 239-byte ArtPollReply from 10.0.hi.lo with MAC 02:00:00:00:hi:lo.
std::vector<std::uint8_t> Reply(int node, std::uint8_t bind_index) {
  std::vector<std::uint8_t> p(239, 0);
  const std::string id = "Art-Net";
  std::copy(id.begin(), id.end(), p.begin());
  p[8] = 0x00, p[9] = 0x21;  // OpPollReply; the IP address follows at once, there is no ProtVer
  p[10] = 10, p[11] = 0, p[12] = static_cast<std::uint8_t>(node >> 8),
  p[13] = static_cast<std::uint8_t>(node);
  p[18] = 1, p[19] = 2;
  const std::string name = "LUMIVANE node";
  std::copy(name.begin(), name.end(), p.begin() + 44);
  p[190] = 3, p[191] = 4, p[192] = 5, p[193] = 6;
  p[201] = 0x02, p[205] = static_cast<std::uint8_t>(node >> 8), p[206] = static_cast<std::uint8_t>(node);
  p[211] = bind_index;
  return p;
}

lumivane::bench::PerCall Measure(lumivane::TForm1& f, const std::vector<std::uint8_t>& reply, long calls) {
  std::copy(reply.begin(), reply.end(), f.RxPacket.begin());
  const std::string from = "10.0.0.1";
  return lumivane::bench::MeasurePerCall(
      calls, [&f] { f.Message->Clear(); },
      [&f, &from, n = reply.size()] {
        f.HandleArtPollReply(std::span<const std::uint8_t>(f.RxPacket).first(n), from);
      });
}

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::atol(argv[1]) : 100'000;
  if (calls < 1) {
    std::fprintf(stderr, "usage: %s [calls per run >= 1]\n", argv[0]);
    return 2;
  }
  lumivane::bench::BenchProgram program;
  lumivane::TForm1& f = program.Form1();
  for (int node = 0; node < 256; ++node) {
    const auto reply = Reply(node, 1);
    f.NMUDP1DataReceived(reply, "10.0.0.1");
  }
  if (f.Nodes.NodeCount != 256) {
    std::fprintf(stderr, "expected 256 nodes, have %d\n", f.Nodes.NodeCount);
    return 1;
  }
  struct Case {
    const char* what;
    std::vector<std::uint8_t> reply;
  };
  const Case cases[] = {
      {"known node, last of 256 (full scan), BindIndex 1 (page refreshed)", Reply(255, 1)},
      {"known node, last of 256 (full scan), BindIndex 2 (page untouched)", Reply(255, 2)},
      {"known node, first of 256, BindIndex 2", Reply(0, 2)},
      {"new node while the table is full, BindIndex 2", Reply(300, 2)},
  };
  std::printf("HandleArtPollReply with %d nodes known, %ld calls x 5 runs per case\n", f.Nodes.NodeCount,
              calls);
  for (const Case& c : cases) {
    const lumivane::bench::PerCall r = Measure(f, c.reply, calls);
    std::printf("  %-68s %8.1f ns/call  %5.2f allocations/call\n", c.what, r.median_ns,
                r.allocations_per_call);
  }
  return f.Nodes.NodeCount == 256 ? 0 : 1;
}

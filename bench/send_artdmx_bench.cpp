// What one ArtDmx costs: SendArtDmx building the 530-byte packet in place and handing it to the endpoint,
// in nanoseconds and heap allocations per call. Usage: send_artdmx_bench [calls per run]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/bench_program.h"
#include "bench/counting_allocator.h"

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::atol(argv[1]) : 1'000'000;
  // atol gives 0 for text that is no number, so such an argument ends in the usage line too.
  if (calls < 1) {
    std::fprintf(stderr, "usage: %s [calls per run >= 1]\n", argv[0]);
    return 2;
  }
  constexpr int kRuns = 5;
  lumivane::bench::BenchProgram program;
  lumivane::TForm1& f = program.Form1();
  f.Edit_dmxuni->SetText("4660");
  // The cast wraps, so slot 255 holds 255 and slot 256 starts again at 0.
  for (std::size_t i = 0; i < f.DmxOutBuffer.size(); ++i) f.DmxOutBuffer[i] = static_cast<std::uint8_t>(i);

  std::vector<double> ns_per_call;
  std::size_t allocations = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The allocation count is read before the clock starts and again after it stops, so neither
    // reading is timed. The push_back below falls outside both windows, so the growth of
    // ns_per_call is not charged to SendArtDmx.
    const std::size_t before = lumivane::bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) f.SendArtDmx();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    allocations += lumivane::bench::AllocationCount() - before;
    ns_per_call.push_back(std::chrono::duration<double, std::nano>(elapsed).count() /
                          static_cast<double>(calls));
  }
  std::sort(ns_per_call.begin(), ns_per_call.end());
  std::printf("SendArtDmx: %ld calls x %d runs, last datagram %zu bytes\n", calls, kRuns,
              program.Sender().LastSize());
  std::printf("time per call: median %.1f ns (min %.1f, max %.1f)\n", ns_per_call[kRuns / 2],
              ns_per_call.front(), ns_per_call.back());
  // Allocations are summed over the five runs, hence the divisor calls x kRuns: 5,000 allocations
  // in five runs of 1,000,000 calls print as 0.001.
  std::printf("heap allocations per call: %.3f\n",
              static_cast<double>(allocations) / (static_cast<double>(calls) * kRuns));
  return 0;
}

// What one repaint of the patch window's address map costs with a full table of 512 fixtures: the map
// the front end asks for (occupancy and 512 cells on the canvas) and the repaint a selection asks for
// (the same, plus the selected fixture's texts and faders), in microseconds and heap allocations per
// paint. Usage: patch_map_paint_bench [paints per run]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/counting_allocator.h"
#include "rdm/Unit2.h"

namespace {

constexpr int kRuns = 5;

struct Figures {
  double median_us, min_us, max_us, allocations;
};

Figures Measure(long paints, const std::function<void()>& paint) {
  std::vector<double> us;
  std::size_t allocations = 0;
  for (int run = 0; run < kRuns; ++run) {
    const std::size_t before = lumivane::bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < paints; ++i) paint();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    allocations += lumivane::bench::AllocationCount() - before;
    us.push_back(std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(paints));
  }
  std::sort(us.begin(), us.end());
  return {us[kRuns / 2], us.front(), us.back(),
          static_cast<double>(allocations) / (static_cast<double>(paints) * kRuns)};
}

void Print(const char* what, const Figures& f) {
  std::printf("%s: median %.1f us (min %.1f, max %.1f), %.2f heap allocations per paint\n", what, f.median_us,
              f.min_us, f.max_us, f.allocations);
}

}  // namespace

int main(int argc, char** argv) {
  const long paints = argc > 1 ? std::atol(argv[1]) : 2000;
  if (paints < 1) {
    std::fprintf(stderr, "usage: %s [paints per run >= 1]\n", argv[0]);
    return 2;
  }
  lumivane::bench::BenchProgram program;
  lumivane::TForm1& f = program.Form1();
  lumivane::TForm2& patch = program.Form2();
  // 512 fixtures of footprint 1 to 16 spread over the universe, overlapping here and there.
  for (std::size_t k = 0; k < lumivane::kUidTableSize; ++k) {
    f.Devices.UidTable[k] = {0x0D0A00000000u + k, 0, 0, static_cast<std::uint16_t>(1 + k % 16),
                             static_cast<std::uint16_t>((k * 7) % 512)};
    f.ComboBox_UID->AddItem("device");
  }
  f.Devices.DeviceCount = static_cast<std::int32_t>(lumivane::kUidTableSize);
  patch.OpenPatchWindow();
  patch.ListView1->SetItemIndex(100);

  std::printf("patch map with %zu fixtures, %zu cells drawn per paint, %ld paints x %d runs\n",
              patch.ListView1->Count(), patch.PaintBox1->Canvas().Ops().size(), paints, kRuns);
  Print("front end's paint", Measure(paints, [&] { patch.PaintBox1->Repaint(); }));
  Print("selection's repaint", Measure(paints, [&] { patch.ListView1Change(); }));
  return 0;
}

// Any bytes as the show file "korvelan.show" at start-up: the rows it loads, a few playback steps over
// them, and the save, which must give back every record that was loaded with the row number and the
// fixed byte in front.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/test_program.h"

namespace {

constexpr std::size_t kRecordBytes = 518;
constexpr std::size_t kMaxScenes = 256;
constexpr int kTicks = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  lumivane::testing::TestProgramOptions options;
  options.work_files.emplace_back("korvelan.show", input);
  lumivane::testing::TestProgram program(options);
  lumivane::TForm1& f = program.Form1();
  const std::size_t rows = std::min(size / kRecordBytes, kMaxScenes);
  if (f.ListView1->Count() != rows) std::abort();

  f.PageControl1->UserShowPage(f.TabSheet3);
  f.SpeedButton18->UserClick();
  for (int i = 0; i < kTicks; ++i) program.Tick();
  f.SpeedButton18->UserClick();
  f.SpeedButton22->UserClick();
  program.Endpoint().Discard();
  if (rows == 0) return 0;

  const std::string saved = program.WorkDir().Read("korvelan.show");
  if (saved.size() != rows * kRecordBytes) std::abort();
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string_view in(input.data() + i * kRecordBytes, kRecordBytes);
    const std::string_view out(saved.data() + i * kRecordBytes, kRecordBytes);
    if (static_cast<std::uint8_t>(out[0]) != ((i + 1) & 0xFF) || out[1] != 0x1E) std::abort();
    // A zero fade reads 1 once played; everything else comes back as it was.
    const bool fade_was_zero = in[2] == 0 && in[3] == 0;
    if (!fade_was_zero && out.substr(2, 2) != in.substr(2, 2)) std::abort();
    if (out.substr(4) != in.substr(4)) std::abort();
  }
  return 0;
}

// Datagrams into the "VIEW" page, the monitor showing a universe or the recording on. The first input
// byte chooses: bit 0 records, the next two bytes are the watched universe's text; the rest holds the
// datagrams, each "Art-Net" header after the first byte starting the next one. The grid must always
// show DmxOutBuffer, and the recording must hold whole records with their checksums right.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/datagram_split.h"
#include "tests/support/test_program.h"

namespace {

constexpr std::size_t kRecordBytes = 518;

void CheckGridShowsTheBuffer(lumivane::TForm1& f) {
  for (int r = 1; r <= 32; ++r) {
    for (int c = 1; c <= 16; ++c) {
      const auto level = f.DmxOutBuffer[static_cast<std::size_t>((r - 1) * 16 + c - 1)];
      if (f.StringGrid->Cell(c, r) != std::to_string(level)) std::abort();
    }
  }
}

void CheckRecording(const std::string& file) {
  if (file.size() % kRecordBytes != 0) std::abort();
  for (std::size_t at = 0; at < file.size(); at += kRecordBytes) {
    std::uint8_t sum = 30;
    for (std::size_t i = 6; i < kRecordBytes; ++i) sum = static_cast<std::uint8_t>(sum + file[at + i]);
    if (static_cast<std::uint8_t>(file[at + 1]) != sum) std::abort();
    if ((file[at + 2] & 0x80) != 0 || file[at + 4] != 0x02 || file[at + 5] != 0x00) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  lumivane::testing::TestProgram program;
  lumivane::TForm1& f = program.Form1();
  f.PageControl1->UserShowPage(f.TabSheet4);
  const bool record = (data[0] & 1) != 0;
  f.Edit_viewuni->UserPaste(std::string(reinterpret_cast<const char*>(data + 1), 2));
  if (record) f.SpeedButton23->UserClick();
  for (const auto datagram : lumivane::fuzz::SplitIntoDatagrams({data + 3, size - 3}))
    program.Receive(datagram, "192.168.1.20");
  if (record) {
    f.SpeedButton23->UserClick();
    CheckRecording(program.WorkDir().Read("korvelan.dmx"));
  } else {
    CheckGridShowsTheBuffer(f);
  }
  program.Endpoint().Discard();
  return 0;
}

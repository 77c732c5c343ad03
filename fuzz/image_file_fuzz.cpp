// Any bytes as a firmware file, loaded the way the pages load them: as .bin or .wd on the "USART" page,
// as .bin, .IAP or HEX on the "IAP" page. The first byte picks the kind, the rest is the file. Whatever
// the file, an image is whole words within the capacity, and a serial image holds the CRC of its
// descrambled bytes behind it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "firmware/firmware_image.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::firmware::FirmwareImage;

void CheckImage(const FirmwareImage& image) {
  if (image.length < 0 || image.length % 4 != 0 ||
      static_cast<std::size_t>(image.length) > lumivane::firmware::kMaxImageLength) {
    std::abort();
  }
}

void CheckSerialCrc(const FirmwareImage& image) {
  if (image.length == 0) return;
  FirmwareImage plain;
  plain.bytes = image.bytes;
  plain.length = image.length;
  lumivane::firmware::ScrambleImage(plain.bytes, static_cast<std::size_t>(plain.length));
  const std::size_t end = static_cast<std::size_t>(image.length);
  const std::array<std::uint8_t, 4> stored{image.bytes[end], image.bytes[end + 1], image.bytes[end + 2],
                                           image.bytes[end + 3]};
  lumivane::firmware::AppendImageCrc(plain);
  for (std::size_t i = 0; i < 4; ++i) {
    if (plain.bytes[end + i] != stored[i]) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr std::array<const char*, 5> kNames = {"image.bin", "image.WD", "net.bin", "net.hex",
                                                        "net.IAP"};
  const std::size_t kind = data[0] % kNames.size();
  // One program for every input: each load takes a 10 MiB buffer the first time.
  static lumivane::testing::TestProgram program([] {
    lumivane::testing::TestProgramOptions options;
    options.program.service_mode = true;
    return options;
  }());
  static const lumivane::testing::TempDir dir;
  const std::string path = (dir.Path() / kNames[kind]).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  lumivane::TForm1& f = program.Form1();
  program.FrontEnd().open_answers = {path};
  if (kind < 2) {
    f.SpeedButton15->UserClick();
    f.SpeedButton12->UserClick();
    f.Serial.SerialJob = 0;
    CheckImage(f.Serial.SerialImage);
    CheckSerialCrc(f.Serial.SerialImage);
  } else {
    f.SpeedButton16->UserClick();
    CheckImage(f.NetIap.NetworkImage);
  }
  // The log is a memo that only grows: keep it from swallowing the run's memory.
  f.Message->Clear();
  if (!program.TakeErrors().empty()) std::abort();
  return 0;
}

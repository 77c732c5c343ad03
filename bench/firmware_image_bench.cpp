// What preparing a firmware image costs: loading a 10,485,756-byte file (the largest image) on the
// "USART" page, read, descrambled-for-CRC and scrambled, in MB/s, each part also on its own; and checking
// a 1 MB Intel HEX file on the "IAP" page with its log lines.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "firmware/firmware_image.h"
#include "firmware/hex_file.h"
#include "firmware/image_file.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fw = lumivane::firmware;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
// Decimal megabytes, 1e6 bytes each, over a duration taken as fractional seconds: 10,485,756 bytes
// in 10 ms give 1048.6 MB/s.
double MBps(std::size_t bytes, Clock::duration d) {
  return static_cast<double>(bytes) / 1e6 / std::chrono::duration<double>(d).count();
}

// Runs `f` once and drops its return value, so a caller that needs a result has the lambda store
// it through a reference, as `ok` and `alone` do in main.
template <typename F>
Clock::duration Time(F&& f) {
  const auto start = Clock::now();
  f();
  return Clock::now() - start;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // The stream is a temporary, destroyed at the end of the statement. That flushes and closes the
  // file before a timed step opens it.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(std::size_t n) {
  // A fixed seed gives the same bytes on every run, so timings and the printed CRC compare between
  // runs.
  std::mt19937 random(5);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Data records of 16 bytes under linear-address records, an end record: about `text_bytes` of text.
std::string HexText(std::size_t text_bytes) {
  std::mt19937 random(9);
  std::string text;
  char line[64];
  std::uint32_t address = 0;
  // The size is tested only before a record, so the text ends slightly over the target. For
  // 1,000,000 it holds 6 address records of 16 characters, 22,726 data records of 44 and the 12 of
  // the end record: 1,000,052 characters for 363,616 data bytes.
  while (text.size() < text_bytes) {
    // A data record has room for only the low 16 bits of its address, so the upper half is
    // announced at address 0 and again at each 64 KiB boundary.
    if (address % 0x10000 == 0) {
      const unsigned high = address >> 16;
      const unsigned sum = 2 + 4 + (high >> 8) + (high & 0xFF);
      // The checksum brings the record's byte sum to 0 modulo 256. With `high` 0 the sum is 6 and
      // the checksum FA; the outer mask turns 0x100 into 00 when the low byte of the sum is
      // already 0.
      std::snprintf(line, sizeof line, ":02000004%04X%02X\n", high, (0x100 - (sum & 0xFF)) & 0xFF);
      text += line;
    }
    // Starts from the length byte and both address bytes; the record type is 00 and adds nothing.
    // The loop below adds each data byte as it prints it.
    unsigned sum = 16 + ((address >> 8) & 0xFF) + (address & 0xFF);
    std::snprintf(line, sizeof line, ":10%04X00", address & 0xFFFF);
    text += line;
    for (int i = 0; i < 16; ++i) {
      const unsigned b = random() & 0xFF;
      sum += b;
      std::snprintf(line, sizeof line, "%02X", b);
      text += line;
    }
    std::snprintf(line, sizeof line, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += line;
    address += 16;
  }
  return text + ":00000001FF\n";
}

}  // namespace

int main() {
  lumivane::bench::BenchProgram program;
  lumivane::TForm1& f = program.Form1();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lumivane-fw-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);

  const std::size_t n = fw::kMaxImageLength;
  const auto bin = dir / "largest.bin";
  WriteFile(bin, RandomBytes(n));

  // The whole button, as a user presses it: the first load also takes the 10 MiB buffer.
  f.OpenDialog1->Files = {bin.string()};
  const auto first = Time([&] { f.SpeedButton12Click(); });
  // Reset outside the timed call, so that the second click does not start with the job left by the
  // first.
  f.Serial.SerialJob = 0;
  const auto again = Time([&] { f.SpeedButton12Click(); });
  f.Serial.SerialJob = 0;
  std::printf("serial image of %zu bytes, SpeedButton12 (read, scramble x2, CRC):\n", n);
  std::printf("  first load  %8.1f ms  %7.1f MB/s\n", Ms(first), MBps(n, first));
  std::printf("  reload      %8.1f ms  %7.1f MB/s\n", Ms(again), MBps(n, again));

  // The three parts share this image, so the read must come first to fill it.
  fw::FirmwareImage image;
  const auto read = Time([&] { fw::ReadImageFile(bin, image); });
  const auto scramble = Time([&] { fw::ScrambleImage(fw::ImageBuffer(image), n); });
  const auto crc = Time([&] { fw::AppendImageCrc(image); });
  std::printf("  read file   %8.1f ms  %7.1f MB/s\n", Ms(read), MBps(n, read));
  std::printf("  scramble    %8.1f ms  %7.1f MB/s\n", Ms(scramble), MBps(n, scramble));
  std::printf("  CRC-32      %8.1f ms  %7.1f MB/s  (crc 0x%08X)\n", Ms(crc), MBps(n, crc), image.crc);

  const std::string hex = HexText(1'000'000);
  const auto hex_path = dir / "app.hex";
  WriteFile(hex_path, hex);
  // The log may already hold lines, so only the difference is counted for the check.
  const std::size_t lines_before = f.Message->Count();
  bool ok = false;
  const auto check = Time([&] { ok = f.CheckHexFile(hex_path); });
  const std::size_t lines = f.Message->Count() - lines_before;
  // Allocated before the clock starts; with the text already in memory too, the converter's time
  // includes neither this buffer nor reading the file.
  std::vector<std::uint8_t> buffer(fw::kImageCapacity);
  fw::HexCheck alone;
  const auto convert = Time([&] { alone = fw::ConvertHexText(hex, buffer, fw::kMaxImageLength); });
  std::printf("HEX file of %zu bytes (%zu image bytes), %s:\n", hex.size(), alone.image_length,
              ok ? "passes" : "FAILS");
  std::printf("  CheckHexFile with its %zu log lines  %8.1f ms  %7.1f MB/s of text\n", lines, Ms(check),
              MBps(hex.size(), check));
  std::printf("  the converter alone                  %8.1f ms  %7.1f MB/s of text\n", Ms(convert),
              MBps(hex.size(), convert));

  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing, so the exit code still tells
  // whether the HEX check passed.
  std::filesystem::remove_all(dir, ignored);
  return ok ? 0 : 1;
}

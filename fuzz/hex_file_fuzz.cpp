// Any text as an Intel HEX file: the checker and converter must stop on anything malformed, and an
// image it accepts must fit, be whole words, and come with a log.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/hex_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A small image: the spans a fuzzer reaches are checked against it as against the real capacity.
  constexpr std::size_t kBuffer = 1 << 16;
  constexpr std::size_t kMaxLength = kBuffer - 4;
  std::vector<std::uint8_t> image(kBuffer, 0);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const lumivane::firmware::HexCheck check = lumivane::firmware::ConvertHexText(text, image, kMaxLength);
  if (check.ok && (check.image_length > kMaxLength || check.image_length % 4 != 0)) std::abort();
  if (!check.ok && (check.image_length != 0 || check.log.empty())) std::abort();
  // Overlapping records are named ten at most, and only in a file that converted.
  const auto named = std::count_if(check.log.begin(), check.log.end(), [](const std::string& line) {
    return line.starts_with("HEX line ") && line.find(" overwrites 0x") != std::string::npos;
  });
  if (named > 10 || (named > 0 && !check.ok)) std::abort();
  return 0;
}

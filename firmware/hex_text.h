// Bytes as the firmware pages log them: two upper-case hexadecimal digits each.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumivane::firmware {

inline std::string HexByteText(std::uint8_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0xF]};
}

// "AB CD EF ": every byte followed by a blank, as the serial link's dump lines show them.
inline std::string HexDump(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(3 * bytes.size());
  for (const std::uint8_t b : bytes) {
    text += HexByteText(b);
    text += ' ';
  }
  return text;
}

}  // namespace lumivane::firmware

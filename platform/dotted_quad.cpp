/*
 * Converts addresses to text and back by hand, most significant byte first; the parser walks the
 * text once and gives up at the first thing that breaks the form.
 */
#include "platform/dotted_quad.h"

#include <array>

namespace platform {

std::string DottedQuad(std::uint32_t host_order_address) {
  // Written digit by digit: this runs for every received datagram, where a formatted print costs more
  // than the rest of its delivery.
  std::array<char, 16> text{};
  std::size_t n = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned part = (host_order_address >> shift) & 0xFFu;
    if (part >= 100) text[n++] = static_cast<char>('0' + part / 100);
    // The test is on the whole part, so 105 keeps its middle zero (105 / 10 % 10 = 0), while 7
    // gets a single digit.
    if (part >= 10) text[n++] = static_cast<char>('0' + part / 10 % 10);
    text[n++] = static_cast<char>('0' + part % 10);
    if (shift > 0) text[n++] = '.';
  }
  return std::string(text.data(), n);
}

std::optional<std::uint32_t> ParseDottedQuad(std::string_view text) {
  constexpr int kParts = 4;
  constexpr std::size_t kMaxDigits = 3;
  std::uint32_t address = 0;
  std::size_t pos = 0;
  for (int part = 0; part < kParts; ++part) {
    if (part > 0) {
      if (pos >= text.size() || text[pos] != '.') return std::nullopt;
      ++pos;
    }
    std::uint32_t value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Refusing a fourth digit keeps value at 999 or less, so a long run of digits cannot
      // overflow before the range check.
      if (++digits > kMaxDigits) return std::nullopt;
      value = value * 10 + static_cast<std::uint32_t>(text[pos] - '0');
      ++pos;
    }
    if (digits == 0 || value > 255) return std::nullopt;
    address = (address << 8) | value;
  }
  if (pos != text.size()) return std::nullopt;
  return address;
}

}  // namespace platform

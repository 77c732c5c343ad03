#include "platform/dotted_quad.h"

#include <array>
#include <cstdio>

namespace platform {

std::string DottedQuad(std::uint32_t host_order_address) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%u.%u.%u.%u", (host_order_address >> 24) & 0xFFu,
                (host_order_address >> 16) & 0xFFu, (host_order_address >> 8) & 0xFFu,
                host_order_address & 0xFFu);
  return std::string(text.data());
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

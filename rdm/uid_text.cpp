/*
 * Converts between a 48-bit UID and its thirteen-character text. What UidText writes, ParseUidText
 * reads back to the same value; bits above the 48th are dropped when writing.
 */
#include "rdm/uid_text.h"

#include <array>
#include <cstdio>

namespace lumivane::rdm {

namespace {

constexpr std::size_t kManufacturerDigits = 4;
constexpr std::size_t kDeviceDigits = 8;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UidText(std::uint64_t uid) {
  // The text takes 13 characters and a terminating zero, 14 of the 20.
  std::array<char, 20> text{};
  std::snprintf(text.data(), text.size(), "%04x:%08x", static_cast<unsigned>((uid >> 32) & 0xFFFF),
                static_cast<unsigned>(uid & 0xFFFFFFFF));
  return text.data();
}

std::optional<std::uint64_t> ParseUidText(std::string_view text) {
  // The size is tested first, so the colon's index is within the text.
  if (text.size() != kManufacturerDigits + 1 + kDeviceDigits || text[kManufacturerDigits] != ':') {
    return std::nullopt;
  }
  std::uint64_t uid = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == kManufacturerDigits) continue;
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) return std::nullopt;
    // Twelve digits of four bits fill exactly 48 bits, so nothing is shifted out.
    uid = uid << 4 | static_cast<std::uint64_t>(digit);
  }
  return uid;
}

}  // namespace lumivane::rdm

/*
 * Converts addresses between dotted text, packet bytes and the stored 32-bit value, keeping the
 * first octet foremost in each form.
 */
#include "nodesim/ipv4_address.h"

#include <charconv>

#include "nodesim/byte_io.h"

namespace nodesim {

std::optional<Ipv4Address> Ipv4Address::Parse(std::string_view text) {
  std::uint32_t value = 0;
  std::size_t position = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (position >= text.size() || text[position] != '.') return std::nullopt;
      ++position;
    }
    const std::size_t start = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
    // Three digits at most keep the number within 999, so from_chars cannot overflow and its
    // result needs no check. Leading zeros pass and are read as decimal: "010" is 10.
    if (position == start || position - start > 3) return std::nullopt;
    unsigned octet = 0;
    std::from_chars(text.data() + start, text.data() + position, octet);
    if (octet > 255) return std::nullopt;
    value = (value << 8) | octet;
  }
  // Catches text left after the fourth part, as in "1.2.3.4.5".
  if (position != text.size()) return std::nullopt;
  return Ipv4Address(value);
}

Ipv4Address Ipv4Address::FromBytes(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return Ipv4Address(GetU32Be(bytes, offset));
}

std::string Ipv4Address::ToString() const {
  return std::to_string(value_ >> 24) + "." + std::to_string((value_ >> 16) & 0xFF) + "." +
         std::to_string((value_ >> 8) & 0xFF) + "." + std::to_string(value_ & 0xFF);
}

void Ipv4Address::PutBytes(std::span<std::uint8_t> bytes, std::size_t offset) const {
  PutU32Be(bytes, offset, value_);
}

}  // namespace nodesim

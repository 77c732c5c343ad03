/*
 * Reads a MAC prefix from text, completes it with a node number and formats the resulting address.
 */
#include "nodesim/mac_address.h"

#include <cstdio>
#include <stdexcept>

namespace nodesim {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ParseMacBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
  while (true) {
    // Also turns away empty text and a trailing colon: after "02:" the position is 3 and no pair
    // is left.
    if (position + 2 > text.size()) return std::nullopt;
    const int high = HexDigit(text[position]);
    const int low = HexDigit(text[position + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    position += 2;
    if (position == text.size()) break;
    // A seventh byte is refused here, even after a proper colon.
    if (text[position] != ':' || bytes.size() == 6) return std::nullopt;
    ++position;
  }
  return bytes;
}

MacAddress MakeNodeMac(const std::vector<std::uint8_t>& prefix, unsigned node_number) {
  if (prefix.size() > 4) throw std::invalid_argument("MAC prefix longer than 4 bytes");
  MacAddress mac{};
  for (std::size_t i = 0; i < prefix.size(); ++i) mac[i] = prefix[i];
  // Fills from the last byte back to the end of the prefix, lowest byte of the number first.
  // Prefix 02:4C:56 with node 258 gives 02:4C:56:00:01:02.
  for (std::size_t i = mac.size(); i-- > prefix.size();) {
    mac[i] = static_cast<std::uint8_t>(node_number & 0xFF);
    node_number >>= 8;
  }
  return mac;
}

std::string MacText(const MacAddress& mac) {
  // Six pairs and five colons make 17 characters, plus the terminating null.
  std::array<char, 18> text{};
  std::snprintf(text.data(), text.size(), "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  return text.data();
}

}  // namespace nodesim

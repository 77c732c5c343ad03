/*
 * Turns node addresses and record indexes into display text. NodeItemText and MacSelectorText
 * append the MAC text unchanged, so the colon that MacText leaves at its end stays visible.
 */
#include "artnet/node_table.h"

#include <array>

namespace lumivane {

std::string MacText(std::span<const std::uint8_t, 6> mac) {
  constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string text;
  text.reserve(mac.size() * 3);
  for (const std::uint8_t b : mac) {
    // High nibble first: 0x1A gives '1', then 'A'. A byte's nibbles are 0 to 15, so both lookups
    // stay inside the table.
    text += kHexDigits[b >> 4];
    text += kHexDigits[b & 0x0F];
    text += ':';
  }
  return text;
}

std::string NodeItemText(int index, const std::string& ip, const std::string& long_name,
                         const std::string& mac) {
  return std::to_string(index) + "[" + ip + "]" + long_name + "MAC:" + mac;
}

std::string MacSelectorText(int index, const std::string& mac) {
  return "No." + std::to_string(index + 1) + "-" + mac;
}

std::string IpText(std::span<const std::uint8_t, 4> ip) {
  return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
         std::to_string(ip[3]);
}

}  // namespace lumivane

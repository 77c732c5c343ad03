// The nodes heard in ArtPollReply packets, identified by MAC address, and the texts that show them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "artnet/art_poll.h"

namespace lumivane {

inline constexpr std::size_t kNodeTableSize = 256;

struct NodeRecord {
  std::array<std::uint8_t, 6> MacAddress{};  // in the byte order of the reply
  std::array<std::uint8_t, 4> IpAddress{};   // first octet first
  std::array<std::uint16_t, 4> Universe{};   // ports A..D as the page showed them when first added
  artnet::ArtPollReply LastReply{};          // the node's last reply, for its details window
};

// "00:1A:2B:3C:4D:5E:" — every byte followed by a colon.
std::string MacText(std::span<const std::uint8_t, 6> mac);
// "0[192.168.1.20]Node oneMAC:00:1A:2B:3C:4D:5E:"
std::string NodeItemText(int index, const std::string& ip, const std::string& long_name,
                         const std::string& mac);
// "No.1-00:1A:2B:3C:4D:5E:" for record index 0: the selector counts from 1.
std::string MacSelectorText(int index, const std::string& mac);
// "192.168.1.20"
std::string IpText(std::span<const std::uint8_t, 4> ip);

}  // namespace lumivane

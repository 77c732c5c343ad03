// What one simulated node is configured with: its network identity, names and output Port-Addresses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "nodesim/artnet_layout.h"
#include "nodesim/ipv4_address.h"
#include "nodesim/mac_address.h"

namespace nodesim {

struct NodeSettings {
  Ipv4Address ip;
  Ipv4Address mask;
  Ipv4Address gateway;
  bool dhcp = false;
  MacAddress mac{};
  std::string short_name;
  std::string long_name;
  std::uint8_t net = 0;                                     // 7 bits
  std::uint8_t sub_net = 0;                                 // 4 bits
  std::array<std::uint8_t, artnet::kPortCount> universe{};  // low 4 bits of each output's Port-Address

  // The 15-bit Port-Address of output `port` (0..3): Net, Sub-Net, Universe.
  std::uint16_t PortAddress(std::size_t port) const {
    return static_cast<std::uint16_t>((net << 8) | (sub_net << 4) | universe.at(port));
  }

  bool operator==(const NodeSettings&) const = default;
};

// Outputs are lettered A..D on the node's case.
inline char PortLetter(std::size_t port) { return static_cast<char>('A' + port); }

}  // namespace nodesim

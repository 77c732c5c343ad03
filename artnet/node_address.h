// Which IPv4 addresses a node may be reached at or programmed with.
#pragma once

#include <cstdint>

namespace lumivane {

// A single host: not 0.0.0.0, not 255.255.255.255, not multicast (224.0.0.0/4). Host order.
bool IsUnicastHostAddress(std::uint32_t address);
// The one-bits of the mask come first and without a gap (255.255.255.0, not 255.0.255.0). Host order.
bool IsContiguousMask(std::uint32_t mask);
// The address a reply says its node has, unless that could not be a node's own (not a unicast host, or
// the directed broadcast requests go to): then the address the datagram came from. Host order.
std::uint32_t NodeAddressOf(std::uint32_t advertised, std::uint32_t source, std::uint32_t directed_broadcast);

}  // namespace lumivane

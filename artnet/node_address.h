// Which IPv4 addresses a node may be reached at or programmed with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace lumivane {

// A single host: not 0.0.0.0, not 255.255.255.255, not multicast (224.0.0.0/4). Host order.
bool IsUnicastHostAddress(std::uint32_t address);
// The one-bits of the mask come first and without a gap (255.255.255.0, not 255.0.255.0). Host order.
bool IsContiguousMask(std::uint32_t mask);
// The interface requests to the nodes leave by: this computer's address on it and its mask. Host order.
struct ChosenInterface {
  std::uint32_t address = 0;
  std::uint32_t mask = 0;
};

// Whether requests may go to the address a reply advertises, decided at each reply: yes when it is the
// address the reply came from (loopback included, so a simulator on this computer works); else only a
// unicast host of the chosen interface's subnet that is neither the subnet's network or broadcast
// address nor one of this computer's own (with a /31 or /32 mask, no address but the sender's
// qualifies). Without a chosen interface, only the sender's. Host order.
bool AdvertisedAddressUsable(std::uint32_t advertised, std::uint32_t source,
                             const std::optional<ChosenInterface>& chosen,
                             std::span<const std::uint32_t> own_addresses);

// The address requests to the node go to: the advertised one where usable, else the sender's.
std::uint32_t NodeAddressOf(std::uint32_t advertised, std::uint32_t source,
                            const std::optional<ChosenInterface>& chosen,
                            std::span<const std::uint32_t> own_addresses);

}  // namespace lumivane

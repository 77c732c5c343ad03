// ArtTodRequest: asks the nodes for their tables of RDM devices on up to 32 Port-Addresses of one Net.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumivane::rdm {

namespace tod_request {
inline constexpr std::size_t kBytes = 56;  // the address list is always sent whole, unused entries 0
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommand = 22;
inline constexpr std::size_t kAdCount = 23;
inline constexpr std::size_t kAddresses = 24;
inline constexpr std::size_t kMaxAddresses = 32;
inline constexpr std::uint8_t kTodFull = 0x00;
}  // namespace tod_request

// Port-Addresses sharing one Net, at most 32 of them.
struct TodRequestGroup {
  std::uint8_t net = 0;
  std::vector<std::uint8_t> addresses;  // the low byte (Sub-Net and Universe) of each Port-Address
};

// The packets that ask for every one of `port_addresses`: grouped by Net in order of first appearance,
// 32 to a packet, duplicates asked once.
std::vector<TodRequestGroup> TodRequestGroups(std::span<const std::uint16_t> port_addresses);

// Writes the 56-byte ArtTodRequest at the start of `out` and returns its length; 0, with nothing written,
// for more than 32 addresses or an `out` too small.
std::size_t PackArtTodRequest(const TodRequestGroup& group, std::span<std::uint8_t> out);

}  // namespace lumivane::rdm

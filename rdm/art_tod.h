// The table-of-devices packets: ArtTodControl packed from its fields, ArtTodData read into a struct with
// what the datagram holds. Pure functions; the windows add the device table and the log lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumivane::rdm {

// The 24-byte ArtTodControl at the start of `out` (at least 24 bytes), cleared first; returns 24.
std::size_t PackArtTodControl(std::uint16_t port_address, std::uint8_t command, std::span<std::uint8_t> out);

// An ArtTodData as received; a field the datagram does not reach reads 0.
struct ArtTodData {
  std::size_t length = 0;
  std::uint8_t rdm_version = 0;
  std::uint8_t port = 0;  // 1..4
  std::uint8_t bind_index = 0;
  std::uint8_t command_response = 0;  // tod_data::kTodFull, or a NAK
  std::uint16_t port_address = 0;     // Net (its top bit ignored) and Address
  std::uint16_t uid_total = 0;
  std::uint8_t block_count = 0;
  std::uint8_t uid_count = 0;  // in this packet; TodUidAt reads them
  // The datagram holds the list, the nodes' check value and their marker (TodDataHoldsList).
  bool list_held = false;
  // ... and the check value and marker match (TodTrailerMatches): a table of this system's nodes.
  bool trailer_matches = false;
};

// Reads an ArtTodData whose ID and OpCode the caller has recognised. Never refuses.
ArtTodData ParseArtTodData(std::span<const std::uint8_t> datagram);

}  // namespace lumivane::rdm

// ArtTodData as a LUMIVANE node sends it: the table of one output in blocks of at most 200 UIDs, each
// block followed by the check value over its device IDs and the marker the tool looks for; or, as any
// standard node sends it, the blocks alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nodesim {

// CRC-32/MPEG-2, computed bit by bit: polynomial 0x04C11DB7, initial 0xFFFFFFFF, no reflection, no XOR.
std::uint32_t TodCrc(std::span<const std::uint8_t> bytes);

struct TodBlockHeader {
  std::uint8_t port = 1;  // 1..4
  std::uint16_t port_address = 0;
  std::uint8_t command_response = 0;
  bool trailer = true;  // the check value and marker after the UIDs
};

// Every packet of an output's table, in order; an empty table still gives one packet of 0 UIDs.
std::vector<std::vector<std::uint8_t>> BuildTodData(const TodBlockHeader& header,
                                                    std::span<const std::uint64_t> uids);

}  // namespace nodesim

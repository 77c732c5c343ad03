/*
 * Turns a list of UIDs into ready-to-send ArtTodData packets, one byte vector per block.
 * BuildTodData slices the list, fills each packet by fixed offsets and, when a trailer is wanted,
 * runs TodCrc over bytes gathered while the UIDs were written. Nothing is kept between calls.
 */
#include "nodesim/tod_packet.h"

#include <algorithm>

#include "nodesim/artnet_header.h"
#include "nodesim/byte_io.h"
#include "nodesim/rdm_layout.h"

namespace nodesim {

namespace tod = rdm::tod_data;

std::uint32_t TodCrc(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      // Message bits enter from the highest down, each compared with the register's top bit before
      // the shift drops it. Empty input returns the initial 0xFFFFFFFF.
      const bool top = ((crc >> 31) ^ ((byte >> bit) & 1u)) != 0;
      crc <<= 1;
      if (top) crc ^= 0x04C11DB7;
    }
  }
  return crc;
}

std::vector<std::vector<std::uint8_t>> BuildTodData(const TodBlockHeader& header,
                                                    std::span<const std::uint64_t> uids) {
  std::vector<std::vector<std::uint8_t>> packets;
  std::size_t first = 0;
  std::uint8_t block = 0;
  // The body runs before the test, so an empty list still yields a packet. With 450 UIDs, blocks
  // 0, 1 and 2 carry 200, 200 and 50, and each states the total 450.
  do {
    const std::size_t count = std::min(uids.size() - first, tod::kMaxUidsPerPacket);
    const std::size_t trailer_at = tod::kTod + tod::kUidSize * count;
    std::vector<std::uint8_t> packet(trailer_at + (header.trailer ? 4 + tod::kMarker.size() : 0), 0);
    artnet::PutHeader(packet, artnet::OpCode::kTodData);
    PutU8(packet, tod::kRdmVer, rdm::art_rdm::kRdmVersion);
    PutU8(packet, tod::kPort, header.port);
    PutU8(packet, tod::kBindIndex, 1);
    PutU8(packet, tod::kNet, static_cast<std::uint8_t>(header.port_address >> 8));
    PutU8(packet, tod::kCommandResponse, header.command_response);
    PutU8(packet, tod::kAddress, static_cast<std::uint8_t>(header.port_address & 0xFF));
    PutU16Be(packet, tod::kUidTotal, static_cast<std::uint16_t>(uids.size()));
    PutU8(packet, tod::kBlockCount, block);
    PutU8(packet, tod::kUidCount, static_cast<std::uint8_t>(count));
    std::vector<std::uint8_t> device_ids;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t uid = uids[first + i];
      for (std::size_t k = 0; k < tod::kUidSize; ++k) {
        const auto b = static_cast<std::uint8_t>(uid >> (8 * (tod::kUidSize - 1 - k)));
        PutU8(packet, tod::kTod + tod::kUidSize * i + k, b);
        // The first two bytes of a UID stay out of the check value: 0x123456789ABC adds only 56 78
        // 9A BC.
        if (k >= 2) device_ids.push_back(b);
      }
    }
    if (header.trailer) {
      PutU32Be(packet, trailer_at, TodCrc(device_ids));
      PutBytes(packet, trailer_at + 4, tod::kMarker);
    }
    packets.push_back(std::move(packet));
    first += count;
    ++block;
  } while (first < uids.size());
  return packets;
}

}  // namespace nodesim

// ArtDmx, and the vendor upgrade packets laid out like it, packed from their fields; a received ArtDmx
// read back. Pure functions; the windows add the stream's universe, its sequence and the monitor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "artnet/artnet_protocol.h"

namespace lumivane::artnet {

// The packet of `opcode` (ArtDmx, or the upgrade packets IapStart and IapData) carrying `payload` (at
// most 512 bytes) after the Art-Net header, the sequence, Physical 0, the Port-Address and the
// payload's length. Clears the first 530 bytes of `out`, the most a packet of this shape fills, so that
// nothing of an earlier, longer packet stays behind a short one; returns 18 + the payload's size. Returns
// 0 and writes nothing when the payload is longer or `out` is shorter than 530 bytes.
std::size_t PackSequencedPacket(OpCode opcode, std::uint8_t sequence, std::int64_t port_address,
                                std::span<const std::uint8_t> payload, std::span<std::uint8_t> out);

// A received ArtDmx. A field the datagram does not reach reads 0.
struct ArtDmxFrame {
  std::size_t length = 0;
  std::uint8_t sequence = 0;
  std::uint8_t physical = 0;
  std::uint16_t port_address = 0;     // the top bit of the Net byte ignored
  std::uint16_t declared_length = 0;  // the Length field
  // The levels: as many as the Length field gives and the datagram holds, at most 512.
  std::span<const std::uint8_t> levels;
  bool header_held = false;  // the datagram reaches the first level's offset
};

// Reads an ArtDmx whose ID and OpCode the caller has recognised. Never refuses.
ArtDmxFrame ParseArtDmx(std::span<const std::uint8_t> datagram);

}  // namespace lumivane::artnet

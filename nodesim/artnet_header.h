// The 12-byte header every Art-Net packet starts with: ID, OpCode, protocol version.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "nodesim/artnet_layout.h"
#include "nodesim/byte_io.h"

namespace nodesim::artnet {

// ArtPollReply stops here: its IP address follows the OpCode where other packets have their version.
inline void PutIdAndOpCode(std::span<std::uint8_t> packet, OpCode opcode) {
  PutBytes(packet, header::kId, kPacketId);
  PutU16Le(packet, header::kOpCode, static_cast<std::uint16_t>(opcode));
}

inline void PutHeader(std::span<std::uint8_t> packet, OpCode opcode) {
  PutIdAndOpCode(packet, opcode);
  PutU8(packet, header::kProtVerHi, 0);
  PutU8(packet, header::kProtVerLo, kProtocolVersion);
}

inline bool HasPacketId(std::span<const std::uint8_t> packet) {
  return packet.size() >= header::kSize &&
         std::equal(kPacketId.begin(), kPacketId.end(), packet.begin() + header::kId);
}

inline std::uint16_t GetOpCode(std::span<const std::uint8_t> packet) {
  return GetU16Le(packet, header::kOpCode);
}

inline std::uint16_t GetProtocolVersion(std::span<const std::uint8_t> packet) {
  return GetU16Be(packet, header::kProtVerHi);
}

}  // namespace nodesim::artnet

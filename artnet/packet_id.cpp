/*
 * Sorts received buffers by their leading ID and prepares the header of outgoing ones.
 * ArtNetOpCode reads the OpCode only once ClassifyPacketId has matched the Art-Net ID.
 */
#include "artnet/packet_id.h"

#include <algorithm>

#include "artnet/bytes.h"

namespace lumivane {

artnet::PacketId ClassifyPacketId(std::span<const std::uint8_t> buffer) {
  // Must come before first<8>(), which is undefined on a shorter span.
  if (buffer.size() < artnet::kArtNetId.size()) return artnet::PacketId::Other;
  const auto head = buffer.first<8>();
  if (std::equal(head.begin(), head.end(), artnet::kArtNetId.begin())) return artnet::PacketId::ArtNet;
  if (std::equal(head.begin(), head.end(), artnet::kMadrixId.begin())) return artnet::PacketId::Madrix;
  return artnet::PacketId::Other;
}

std::optional<artnet::OpCode> ArtNetOpCode(std::span<const std::uint8_t> datagram) {
  if (ClassifyPacketId(datagram) != artnet::PacketId::ArtNet) return std::nullopt;
  return static_cast<artnet::OpCode>(bytes::GetLe16(datagram, artnet::kOpCodeOffset));
}

void PackArtNetHeader(artnet::OpCode opcode, std::span<std::uint8_t> packet) {
  // Has to run before the header writes. Only the low version byte is set below, so the high one
  // relies on this zero.
  std::fill(packet.begin(), packet.end(), std::uint8_t{0});
  std::copy(artnet::kArtNetId.begin(), artnet::kArtNetId.end(), packet.begin() + artnet::kIdOffset);
  bytes::PutLe16(packet, artnet::kOpCodeOffset, static_cast<std::uint16_t>(opcode));
  packet[artnet::kProtVerLoOffset] = artnet::kProtVerLo;
}

}  // namespace lumivane

/*
 * Builds ArtDmx test frames from a running counter, which sets the sequence number and, for the
 * moving pattern, the shift of the levels.
 */
#include "nodesim/dmx_source.h"

#include "nodesim/artnet_header.h"
#include "nodesim/byte_io.h"

namespace nodesim {

std::optional<DmxPattern> ParseDmxPattern(std::string_view name) {
  if (name == "ramp") return DmxPattern::kRamp;
  if (name == "moving") return DmxPattern::kMoving;
  return std::nullopt;
}

DmxPacket DmxSource::NextPacket() {
  namespace layout = artnet::dmx;
  DmxPacket packet{};
  const std::span<std::uint8_t> bytes(packet);
  artnet::PutHeader(bytes, artnet::OpCode::kDmx);
  // Frame 254 carries 255 and frame 255 starts again at 1.
  PutU8(bytes, layout::kSequence, static_cast<std::uint8_t>(frames_ % 255 + 1));
  PutU8(bytes, layout::kPhysical, 0);
  PutU8(bytes, layout::kSubUni, static_cast<std::uint8_t>(port_address_ & 0xFF));
  PutU8(bytes, layout::kNet, static_cast<std::uint8_t>((port_address_ >> 8) & layout::kNetMask));
  PutU16Be(bytes, layout::kLength, static_cast<std::uint16_t>(slots_));
  const std::uint64_t shift = pattern_ == DmxPattern::kMoving ? frames_ : 0;
  for (std::size_t slot = 0; slot < slots_; ++slot) {
    // Channel 255 has level 255 and channel 256 wraps to 0 while the shift is 0.
    PutU8(bytes, layout::kData + slot, static_cast<std::uint8_t>((slot + 1 + shift) & 0xFF));
  }
  ++frames_;
  return packet;
}

}  // namespace nodesim

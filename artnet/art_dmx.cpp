/*
 * Lays out packets of the ArtDmx shape and reads a received ArtDmx back, using the same dmx
 * offsets both ways. Packing refuses sizes that do not fit, while parsing accepts a datagram of
 * any length and limits the levels to what arrived.
 */
#include "artnet/art_dmx.h"

#include <algorithm>

#include "artnet/bytes.h"
#include "artnet/packet_id.h"
#include "artnet/port_address.h"

namespace lumivane::artnet {

std::size_t PackSequencedPacket(OpCode opcode, std::uint8_t sequence, std::int64_t port_address,
                                std::span<const std::uint8_t> payload, std::span<std::uint8_t> out) {
  if (payload.size() > dmx::kSlots || out.size() < dmx::kBytes) return 0;
  const std::span<std::uint8_t> p = out.first(dmx::kBytes);
  // Must come before the fields are written, since the packet is cleared together with writing the
  // header.
  PackArtNetHeader(opcode, p);
  p[dmx::kSequence] = sequence;
  const PortAddressBytes split = SplitPortAddress(port_address);
  p[dmx::kSubUni] = split.sub_uni;
  p[dmx::kNet] = split.net;
  bytes::PutBe16(p, dmx::kLengthHi, static_cast<std::uint16_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), p.begin() + dmx::kData);
  return dmx::kData + payload.size();
}

ArtDmxFrame ParseArtDmx(std::span<const std::uint8_t> datagram) {
  ArtDmxFrame f;
  f.length = datagram.size();
  f.sequence = bytes::Get8(datagram, dmx::kSequence);
  f.physical = bytes::Get8(datagram, dmx::kPhysical);
  f.port_address = JoinPortAddress(bytes::Get8(datagram, dmx::kNet), bytes::Get8(datagram, dmx::kSubUni));
  f.declared_length = bytes::GetBe16(datagram, dmx::kLengthHi);
  f.header_held = datagram.size() >= dmx::kData;
  // The test keeps the unsigned subtraction from wrapping on a datagram shorter than 18 bytes.
  const std::size_t carried = f.header_held ? datagram.size() - dmx::kData : 0;
  // A Length field of 512 in a 100-byte datagram gives 82 levels, the bytes carried after offset
  // 18.
  const std::size_t n = std::min<std::size_t>({f.declared_length, carried, dmx::kSlots});
  // levels is a view into the datagram, not a copy, so it is valid only while the caller's buffer
  // is unchanged.
  if (n > 0) f.levels = datagram.subspan(dmx::kData, n);
  return f;
}

}  // namespace lumivane::artnet

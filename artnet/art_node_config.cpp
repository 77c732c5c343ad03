/*
 * Translates between field structs and the bytes of the node configuration packets. Both pack
 * functions first write the header over a cleared packet and then store fields at fixed offsets;
 * the parser reads each field on its own, so a short reply still yields those it reaches.
 */
#include "artnet/art_node_config.h"

#include <algorithm>

#include "artnet/bytes.h"
#include "artnet/packet_id.h"

namespace lumivane::artnet {

std::size_t PackArtIpProg(const ArtIpProgFields& fields, std::span<std::uint8_t> out) {
  // first() does not check the size: a span shorter than the packet is undefined behaviour, so the
  // caller must ensure it. The same holds in PackArtAddress.
  const std::span<std::uint8_t> p = out.first(ip_prog::kBytes);
  PackArtNetHeader(OpCode::IpProg, p);
  p[ip_prog::kCommand] = fields.command;
  bytes::PutBe32(p, ip_prog::kProgIp, fields.ip);
  bytes::PutBe32(p, ip_prog::kProgSm, fields.mask);
  bytes::PutBe16(p, ip_prog::kProgPort, fields.port);
  bytes::PutBe32(p, ip_prog::kProgDg, fields.gateway);
  return ip_prog::kBytes;
}

ArtIpProgReply ParseArtIpProgReply(std::span<const std::uint8_t> datagram) {
  ArtIpProgReply r;
  // The length lets a caller tell a field sent as 0 from one the datagram did not reach.
  r.length = datagram.size();
  r.ip = bytes::GetBe32(datagram, ip_prog_reply::kProgIp);
  r.mask = bytes::GetBe32(datagram, ip_prog_reply::kProgSm);
  r.port = bytes::GetBe16(datagram, ip_prog_reply::kProgPort);
  r.status = bytes::Get8(datagram, ip_prog_reply::kStatus);
  r.gateway = bytes::GetBe32(datagram, ip_prog_reply::kProgDg);
  return r;
}

std::size_t PackArtAddress(const ArtAddressFields& fields, std::span<std::uint8_t> out) {
  const std::span<std::uint8_t> p = out.first(address::kBytes);
  PackArtNetHeader(OpCode::Address, p);
  p[address::kNetSwitch] = fields.net_switch;
  p[address::kBindIndex] = fields.bind_index;
  // Both names are copied at full width with no terminator added, so a caller wanting a zero-ended
  // name must leave room for it. The short name fills bytes 14 to 31, the long name 32 to 95,
  // right up to SwIn.
  std::copy(fields.short_name.begin(), fields.short_name.end(), p.begin() + address::kShortName);
  std::copy(fields.long_name.begin(), fields.long_name.end(), p.begin() + address::kLongName);
  std::copy(fields.sw_in.begin(), fields.sw_in.end(), p.begin() + address::kSwIn);
  std::copy(fields.sw_out.begin(), fields.sw_out.end(), p.begin() + address::kSwOut);
  p[address::kSubSwitch] = fields.sub_switch;
  p[address::kSwVideo] = fields.acn_priority;
  p[address::kCommand] = fields.command;
  return address::kBytes;
}

}  // namespace lumivane::artnet

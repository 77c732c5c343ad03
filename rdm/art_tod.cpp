/*
 * Packs the request that goes out for one Port-Address and reads the device table that comes back.
 * Parsing copies the fixed fields but not the UIDs, and only reports whether the list and its
 * trailer are there.
 */
#include "rdm/art_tod.h"

#include "artnet/artnet_protocol.h"
#include "artnet/bytes.h"
#include "artnet/packet_id.h"
#include "artnet/port_address.h"
#include "rdm/rdm_protocol.h"
#include "rdm/tod_data.h"

namespace lumivane::rdm {

std::size_t PackArtTodControl(std::uint16_t port_address, std::uint8_t command, std::span<std::uint8_t> out) {
  const std::span<std::uint8_t> p = out.first(tod_control::kBytes);
  // Clears the packet as well, so the fields have to be written after it.
  PackArtNetHeader(artnet::OpCode::TodControl, p);
  const PortAddressBytes split = SplitPortAddress(port_address);
  p[tod_control::kNet] = split.net;
  p[tod_control::kCommand] = command;
  p[tod_control::kAddress] = split.sub_uni;
  return tod_control::kBytes;
}

ArtTodData ParseArtTodData(std::span<const std::uint8_t> datagram) {
  ArtTodData t;
  t.length = datagram.size();
  t.rdm_version = bytes::Get8(datagram, tod_data::kRdmVer);
  t.port = bytes::Get8(datagram, tod_data::kPort);
  t.bind_index = bytes::Get8(datagram, tod_data::kBindIndex);
  t.command_response = bytes::Get8(datagram, tod_data::kCommandResponse);
  t.port_address =
      JoinPortAddress(bytes::Get8(datagram, tod_data::kNet), bytes::Get8(datagram, tod_data::kAddress));
  t.uid_total = bytes::GetBe16(datagram, tod_data::kUidTotal);
  t.block_count = bytes::Get8(datagram, tod_data::kBlockCount);
  t.uid_count = bytes::Get8(datagram, tod_data::kUidCount);
  t.list_held = TodDataHoldsList(datagram.size(), t.uid_count);
  // The trailer is looked at only once the datagram is known to hold uid_count entries and what
  // follows them.
  t.trailer_matches = t.list_held && TodTrailerMatches(datagram, t.uid_count);
  return t;
}

}  // namespace lumivane::rdm

/*
 * Decodes an ArtPollReply into a struct and builds the ArtPoll that asks for one. Parsing copies
 * raw bytes and numbers out of the datagram, so the result does not depend on the receive buffer;
 * FieldText then turns a copied name or report into text when it is needed.
 */
#include "artnet/art_poll.h"

#include <algorithm>

#include "artnet/artnet_protocol.h"
#include "artnet/bytes.h"
#include "artnet/packet_id.h"

namespace lumivane::artnet {

namespace layout = poll_reply;

namespace {

// Bytes past the end of the datagram read 0.
template <std::size_t N>
std::array<std::uint8_t, N> FieldAt(std::span<const std::uint8_t> datagram, std::size_t at) {
  std::array<std::uint8_t, N> field{};
  // Reading byte by byte lets a field be cut in the middle: with a 204-byte datagram, the MAC at
  // offset 201 keeps its first three bytes and the rest read 0.
  for (std::size_t k = 0; k < N; ++k) field[k] = bytes::Get8(datagram, at + k);
  return field;
}

}  // namespace

ArtPollReply ParseArtPollReply(std::span<const std::uint8_t> d) {
  ArtPollReply r;
  r.length = d.size();
  r.ip = FieldAt<4>(d, layout::kIpAddress);
  // Byte order differs between fields of this packet, so the getters are not interchangeable. Port
  // bytes 0x36 0x19 read low byte first give 0x1936, which is 6454; the version that follows is
  // read high byte first.
  r.port = bytes::GetLe16(d, layout::kPort);
  r.version = bytes::GetBe16(d, layout::kVersInfo);
  r.net_switch = bytes::Get8(d, layout::kNetSwitch);
  r.sub_switch = bytes::Get8(d, layout::kSubSwitch);
  r.oem = bytes::GetBe16(d, layout::kOem);
  r.ubea_version = bytes::Get8(d, layout::kUbeaVersion);
  r.status1 = bytes::Get8(d, layout::kStatus1);
  r.esta_manufacturer = bytes::GetLe16(d, layout::kEstaMan);
  r.short_name = FieldAt<layout::kShortNameBytes>(d, layout::kShortName);
  r.long_name = FieldAt<layout::kLongNameBytes>(d, layout::kLongName);
  r.node_report = FieldAt<layout::kNodeReportBytes>(d, layout::kNodeReport);
  r.num_ports = bytes::GetBe16(d, layout::kNumPorts);
  r.port_types = FieldAt<layout::kPorts>(d, layout::kPortTypes);
  r.good_input = FieldAt<layout::kPorts>(d, layout::kGoodInput);
  r.good_output_a = FieldAt<layout::kPorts>(d, layout::kGoodOutputA);
  r.sw_in = FieldAt<layout::kPorts>(d, layout::kSwIn);
  r.sw_out = FieldAt<layout::kPorts>(d, layout::kSwOut);
  r.acn_priority = bytes::Get8(d, layout::kAcnPriority);
  r.sw_macro = bytes::Get8(d, layout::kSwMacro);
  r.sw_remote = bytes::Get8(d, layout::kSwRemote);
  r.style = bytes::Get8(d, layout::kStyle);
  r.mac = FieldAt<layout::kMacBytes>(d, layout::kMac);
  r.bind_ip = FieldAt<4>(d, layout::kBindIp);
  r.bind_index = bytes::Get8(d, layout::kBindIndex);
  r.status2 = bytes::Get8(d, layout::kStatus2);
  r.good_output_b = FieldAt<layout::kPorts>(d, layout::kGoodOutputB);
  r.status3 = bytes::Get8(d, layout::kStatus3);
  r.default_responder = FieldAt<6>(d, layout::kDefaultResponder);
  r.user = bytes::GetBe16(d, layout::kUser);
  r.refresh_rate = bytes::GetBe16(d, layout::kRefreshRate);
  return r;
}

std::string_view FieldText(std::span<const std::uint8_t> field) {
  // With no zero byte, find returns the end and the whole field is the text, so a name filling all
  // its bytes is never read past its array.
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  // The view points into the field passed in and must not outlive it, for example when the
  // ArtPollReply is a temporary. The bytes are not converted to any encoding.
  return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

std::size_t PackArtPoll(std::span<std::uint8_t> out) {
  // The caller must supply at least 18 bytes, as first() does not check.
  const std::span<std::uint8_t> p = out.first(poll::kBytes);
  PackArtNetHeader(OpCode::Poll, p);
  p[poll::kFlags] = poll::kFlagsSent;
  p[poll::kDiagPriority] = 0;
  // The target range runs from bottom 0 to top 0x7FFF, the whole 15-bit Port-Address space, so it
  // leaves out no Port-Address.
  bytes::PutBe16(p, poll::kTargetTop, poll::kTargetTopAll);
  bytes::PutBe16(p, poll::kTargetBottom, poll::kTargetBottomAll);
  return poll::kBytes;
}

}  // namespace lumivane::artnet

/*
 * Turns a request into the bytes of an ArtRdm datagram and reads a received one back into fields,
 * with no state kept between calls. Packing checks sizes, lays the fields over a cleared buffer
 * and computes the checksum last, since it covers the message bytes before it. Parsing fills in
 * what the bytes give and records in flags whether lengths and checksum hold, leaving the decision
 * to the caller.
 */
#include "rdm/art_rdm.h"

#include <algorithm>

#include "artnet/artnet_protocol.h"
#include "artnet/bytes.h"
#include "artnet/packet_id.h"
#include "artnet/port_address.h"
#include "rdm/rdm_message.h"

namespace lumivane::rdm {

namespace {

// The checksum's two bytes after the message.
constexpr std::size_t kChecksumBytes = 2;

// Writes the most significant byte first and drops bits above the UID's 48: 0x7a7000000001 becomes
// 7a 70 00 00 00 01.
void PutUid(std::span<std::uint8_t> out, std::size_t at, std::uint64_t uid) {
  for (std::size_t k = 0; k < art_rdm::kUidBytes; ++k) {
    out[at + k] = static_cast<std::uint8_t>(uid >> (8 * (art_rdm::kUidBytes - 1 - k)));
  }
}

std::uint64_t UidAt(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint64_t uid = 0;
  for (std::size_t k = 0; k < art_rdm::kUidBytes; ++k) uid = uid << 8 | bytes::Get8(in, at + k);
  return uid;
}

}  // namespace

std::size_t PackArtRdm(const ArtRdmRequest& request, ArtRdmLength length, std::span<std::uint8_t> out) {
  const std::size_t pdl = request.data.size();
  if (pdl > kMaxParameterDataBytes) return 0;
  const std::size_t checksum_at = art_rdm::kParameterData + pdl;
  // An exact packet with 2 data bytes is 49 + 2 = 51 bytes long. The longest, 49 + 231 = 280,
  // still fits in the 304 of a padded one.
  const std::size_t n = length == ArtRdmLength::Padded ? art_rdm::kBytes : checksum_at + kChecksumBytes;
  if (out.size() < n) return 0;
  const std::span<std::uint8_t> p = out.first(n);
  // This call also clears the packet, so it must precede the field writes; the padding after the
  // checksum stays zero because of it.
  PackArtNetHeader(artnet::OpCode::Rdm, p);
  p[art_rdm::kRdmVer] = art_rdm::kRdmVersion1;
  const PortAddressBytes port_address = SplitPortAddress(request.port_address);
  p[art_rdm::kNet] = port_address.net;
  p[art_rdm::kCommand] = art_rdm::kArProcess;
  p[art_rdm::kAddress] = port_address.sub_uni;
  p[art_rdm::kSubStartCode] = kSubStartCode;
  p[art_rdm::kMessageLength] = static_cast<std::uint8_t>(art_rdm::kMessageBytesBeforeData + pdl);
  PutUid(p, art_rdm::kDestinationUid, request.destination_uid);
  std::copy(request.source_uid.begin(), request.source_uid.end(), p.begin() + art_rdm::kSourceUid);
  p[art_rdm::kTransactionNumber] = request.transaction;
  p[art_rdm::kPortId] = art_rdm::kRequestPortId;
  p[art_rdm::kMessageCount] = 0;
  bytes::PutBe16(p, art_rdm::kSubDevice, request.sub_device);
  p[art_rdm::kCommandClass] = static_cast<std::uint8_t>(request.command_class);
  bytes::PutBe16(p, art_rdm::kParameterId, request.pid);
  p[art_rdm::kPdl] = static_cast<std::uint8_t>(pdl);
  std::copy(request.data.begin(), request.data.end(), p.begin() + art_rdm::kParameterData);
  // The sum needs the finished fields and data. The span starts at the sub-start code, so
  // RdmChecksum itself accounts for the start code that ArtRdm does not carry.
  const auto message = p.subspan(art_rdm::kSubStartCode, checksum_at - art_rdm::kSubStartCode);
  bytes::PutBe16(p, checksum_at, RdmChecksum(message));
  return n;
}

ArtRdmReply ParseArtRdm(std::span<const std::uint8_t> datagram) {
  ArtRdmReply r;
  r.length = datagram.size();
  r.port_address =
      JoinPortAddress(bytes::Get8(datagram, art_rdm::kNet), bytes::Get8(datagram, art_rdm::kAddress));
  r.message_length = bytes::Get8(datagram, art_rdm::kMessageLength);
  r.destination_uid = UidAt(datagram, art_rdm::kDestinationUid);
  r.source_uid = UidAt(datagram, art_rdm::kSourceUid);
  r.transaction = bytes::Get8(datagram, art_rdm::kTransactionNumber);
  r.response_type = bytes::Get8(datagram, art_rdm::kResponseType);
  r.message_count = bytes::Get8(datagram, art_rdm::kMessageCount);
  r.sub_device = bytes::GetBe16(datagram, art_rdm::kSubDevice);
  r.command_class = bytes::Get8(datagram, art_rdm::kCommandClass);
  r.pid = bytes::GetBe16(datagram, art_rdm::kParameterId);
  r.pdl = bytes::Get8(datagram, art_rdm::kPdl);
  r.data_held = datagram.size() >= art_rdm::kParameterData + r.pdl;
  // The view points into the caller's datagram and is valid only as long as that buffer is.
  if (r.data_held) r.data = datagram.subspan(art_rdm::kParameterData, r.pdl);
  r.lengths_agree = r.message_length == art_rdm::kMessageBytesBeforeData + r.pdl;

  // The message starts at the sub-start code: its start code is not carried, so L - 1 bytes of it are.
  const std::size_t checksum_at = art_rdm::kSubStartCode + r.message_length - 1;
  // A shorter L would place the checksum inside the fixed fields, and L = 0 even before the
  // sub-start code. With L = 24 it follows 23 message bytes.
  const bool covers_fixed_fields = r.message_length >= art_rdm::kMessageBytesBeforeData;
  if (covers_fixed_fields && datagram.size() >= checksum_at + kChecksumBytes) {
    r.checksum = bytes::GetBe16(datagram, checksum_at);
    const auto message = datagram.subspan(art_rdm::kSubStartCode, checksum_at - art_rdm::kSubStartCode);
    r.checksum_valid = r.checksum == RdmChecksum(message);
  }
  return r;
}

}  // namespace lumivane::rdm

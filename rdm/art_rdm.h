// An RDM request packed into ArtRdm, and an ArtRdm reply read back: pure functions of fields and bytes.
// The windows add the log lines, the transaction counter and the device table around them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rdm/rdm_protocol.h"

namespace lumivane::rdm {

// E1.20 lets a message carry at most 231 bytes of parameter data.
inline constexpr std::size_t kMaxParameterDataBytes = 231;

struct ArtRdmRequest {
  std::uint64_t destination_uid = 0;  // the low 48 bits
  CommandClass command_class = CommandClass::Get;
  std::uint16_t pid = 0;
  std::span<const std::uint8_t> data;  // the parameter data, at most kMaxParameterDataBytes
  std::uint8_t transaction = 0;
  std::uint16_t port_address = 0;  // the universe of the node's port the device is on
  std::uint16_t sub_device = 0;
  std::array<std::uint8_t, 6> source_uid = kControllerUid;
};

// How long the datagram is: the windows always send 304 bytes, zero after the checksum; Exact ends at the
// checksum (49 bytes and the parameter data).
enum class ArtRdmLength { Padded, Exact };

// Writes the whole ArtRdm, Art-Net header included, at the start of `out` after clearing the bytes it
// sends, and returns how many bytes to send. Returns 0 and writes nothing when the parameter data is
// longer than E1.20 allows or `out` cannot hold the packet.
std::size_t PackArtRdm(const ArtRdmRequest& request, ArtRdmLength length, std::span<std::uint8_t> out);

// An ArtRdm as received. Every field the datagram does not reach reads 0, as a short datagram would leave
// it; the flags say what the datagram holds.
struct ArtRdmReply {
  std::size_t length = 0;  // bytes of the datagram
  std::uint16_t port_address = 0;
  std::uint8_t message_length = 0;  // L: the start code through the parameter data
  std::uint64_t destination_uid = 0;
  std::uint64_t source_uid = 0;
  std::uint8_t transaction = 0;
  std::uint8_t response_type = 0;  // the port ID in a request
  std::uint8_t message_count = 0;
  std::uint16_t sub_device = 0;
  std::uint8_t command_class = 0;  // as received: it need not be one of CommandClass
  std::uint16_t pid = 0;
  std::uint8_t pdl = 0;
  // The parameter data when the datagram holds all pdl bytes of it; empty otherwise.
  std::span<const std::uint8_t> data;
  bool data_held = false;
  std::uint16_t checksum = 0;  // as received, 0 when the datagram ends before it
  // The datagram holds the L - 1 message bytes after the start code and the checksum, L covers at
  // least the fixed fields, and the checksum is the 16-bit sum of 0xCC and those bytes.
  bool checksum_valid = false;
  bool lengths_agree = false;  // L is 24 + pdl
};

// Reads an ArtRdm whose ID and OpCode the caller has recognised. Never refuses: the validity is in the
// fields.
ArtRdmReply ParseArtRdm(std::span<const std::uint8_t> datagram);

}  // namespace lumivane::rdm

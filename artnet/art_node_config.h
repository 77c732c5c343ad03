// The packets that configure a node: ArtIpProg and ArtAddress packed from their fields, ArtIpProgReply
// read back. Pure functions; the windows and the command line add the log lines and the state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "artnet/artnet_protocol.h"

namespace lumivane::artnet {

struct ArtIpProgFields {
  std::uint8_t command = 0;  // 0 asks only for the reply; ip_prog::kCommand* bits program fields
  std::uint32_t ip = 0;      // each address first octet in the high byte
  std::uint32_t mask = 0;
  std::uint16_t port = 0;  // ProgPort: unused by Art-Net 4, sent as given
  std::uint32_t gateway = 0;
};

// The 34-byte ArtIpProg at the start of `out` (at least 34 bytes), cleared first; returns 34.
std::size_t PackArtIpProg(const ArtIpProgFields& fields, std::span<std::uint8_t> out);

// An ArtIpProgReply as received; a field the datagram does not reach reads 0.
struct ArtIpProgReply {
  std::size_t length = 0;
  std::uint32_t ip = 0;
  std::uint32_t mask = 0;
  std::uint16_t port = 0;
  std::uint8_t status = 0;  // bit 6: DHCP enabled
  std::uint32_t gateway = 0;
  bool dhcp() const { return ((status >> ip_prog_reply::kStatusDhcpBit) & 1) != 0; }
};

// Reads an ArtIpProgReply whose ID and OpCode the caller has recognised. Never refuses.
ArtIpProgReply ParseArtIpProgReply(std::span<const std::uint8_t> datagram);

// ArtAddress. Every field defaults to the value that leaves the node's setting as it is: 0x7F for the
// switches, empty names, 255 for the sACN priority, no command.
struct ArtAddressFields {
  std::uint8_t net_switch = address::kNoChange;  // bit 7 set: program the low 7 bits
  std::uint8_t bind_index = address::kBindIndexSent;
  std::array<std::uint8_t, address::kShortNameBytes> short_name{};
  std::array<std::uint8_t, address::kLongNameBytes> long_name{};
  std::array<std::uint8_t, address::kPorts> sw_in{address::kNoChange, address::kNoChange, address::kNoChange,
                                                  address::kNoChange};
  std::array<std::uint8_t, address::kPorts> sw_out{address::kNoChange, address::kNoChange, address::kNoChange,
                                                   address::kNoChange};
  std::uint8_t sub_switch = address::kNoChange;
  std::uint8_t acn_priority = address::kAcnPriorityNoChange;  // SwVideo before Art-Net 4
  std::uint8_t command = address::kCommandNone;
};

// The 108-byte ArtAddress at the start of `out` (at least 108 bytes), cleared first; returns 108.
std::size_t PackArtAddress(const ArtAddressFields& fields, std::span<std::uint8_t> out);

}  // namespace lumivane::artnet

// The vendor's upgrade packets (OpCodes 0x8678 and 0x8679) as the tool must send them and the boot loader
// must take them: literal bytes, field by field.
#pragma once

#include <cstdint>

#include "tests/support/packet_bytes.h"

namespace lumivane::testing {

inline Bytes IapPacket(std::uint8_t opcode_low, std::uint8_t sequence, const Bytes& payload,
                       std::uint8_t sub_uni = 0, std::uint8_t net = 0) {
  // clang-format off
  return Cat({
      {'A', 'r', 't', '-', 'N', 'e', 't', 0},  // 0  ID
      {opcode_low, 0x86},                      // 8  OpCode 0x8678 / 0x8679, low byte first
      {0x00, 0x0E},                            // 10 ProtVerHi, ProtVerLo 14
      {sequence},                              // 12 Sequence
      {0x00},                                  // 13 Physical
      {sub_uni, net},                          // 14 SubUni, Net
      {static_cast<std::uint8_t>(payload.size() >> 8),
       static_cast<std::uint8_t>(payload.size())},  // 16 Length, high byte first
      payload,                                 // 18
  });
  // clang-format on
}

}  // namespace lumivane::testing

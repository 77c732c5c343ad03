// RDM answers as the nodes send them in ArtRdm, for the tests of the program's reply handling and the
// benchmarks: a GET response from one device to the controller 8888:00000001, and the DEVICE_INFO data
// it may carry. Literal bytes, field by field; the checksum is worked out here, on the test's side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/support/packet_bytes.h"

namespace lumivane::testing {

// The 24-byte ArtRdm header, then `message` (sub-start code through checksum), no padding.
inline Bytes ArtRdmResponse(const Bytes& message, std::uint8_t net = 0, std::uint8_t address = 0) {
  // clang-format off
  return Cat({
      {'A', 'r', 't', '-', 'N', 'e', 't', 0},  // 0  ID
      {0x00, 0x83},                            // 8  OpCode 0x8300, low byte first
      {0x00, 0x0E},                            // 10 ProtVer 14
      {0x01},                                  // 12 RdmVer 1.0
      {0, 0, 0, 0, 0, 0, 0, 0},                // 13 Filler2, Spare1..7
      {net},                                   // 21 Net
      {0x00},                                  // 22 Command: ArProcess
      {address},                               // 23 Address
      message,                                 // 24 the RDM message without its start code
  });
  // clang-format on
}

// `message` (sub-start code through checksum) with its last two bytes set to the E1.20 checksum: the
// 16-bit sum of the start code 0xCC and every byte before the checksum.
inline Bytes WithTestSideChecksum(Bytes message) {
  unsigned sum = 0xCC;
  for (std::size_t i = 0; i + 2 < message.size(); ++i) sum += message[i];
  message[message.size() - 2] = static_cast<std::uint8_t>(sum >> 8 & 0xFF);
  message[message.size() - 1] = static_cast<std::uint8_t>(sum & 0xFF);
  return message;
}

// A response from `source` (six bytes) to the controller, with the PID and parameter data given and its
// checksum right.
inline Bytes RdmGetResponse(const Bytes& source, std::uint16_t pid, const Bytes& data,
                            std::uint8_t response_type = 0x00, std::uint8_t command_class = 0x21) {
  // clang-format off
  return ArtRdmResponse(WithTestSideChecksum(Cat({
      {0x01},                                         // 0  sub-start code
      {static_cast<std::uint8_t>(24 + data.size())},  // 1  message length
      {0x88, 0x88, 0x00, 0x00, 0x00, 0x01},           // 2  destination: the controller
      source,                                         // 8  source
      {0x00},                                         // 14 transaction number
      {response_type},                                // 15 response type
      {0x00},                                         // 16 message count
      {0x00, 0x00},                                   // 17 sub-device
      {command_class},                                // 19 command class
      Be16(pid),                                      // 20 parameter ID
      {static_cast<std::uint8_t>(data.size())},       // 22 parameter data length
      data,                                           // 23 parameter data
      {0x00, 0x00},                                   // checksum, filled in above
  })));
  // clang-format on
}

// The 19 bytes of DEVICE_INFO, field by field in their order.
struct DeviceInfoFields {
  std::uint16_t model = 0x0005;
  std::uint16_t category = 0x0101;  // fixed fixture
  std::uint32_t software_version = 0x01000000;
  std::uint16_t footprint = 12;
  std::uint8_t personality = 1;
  std::uint8_t personalities = 1;
  std::uint16_t start_address = 1;
};

inline Bytes DeviceInfo(const DeviceInfoFields& f) {
  // clang-format off
  return Cat({
      {0x01, 0x00},                        // 0  RDM protocol 1.0
      Be16(f.model),                       // 2  model ID
      Be16(f.category),                    // 4  product category
      Be32(f.software_version),            // 6  software version
      Be16(f.footprint),                   // 10 DMX footprint
      {f.personality, f.personalities},    // 12 current personality, personality count
      Be16(f.start_address),               // 14 DMX start address
      {0x00, 0x00},                        // 16 sub-device count
      {0x00},                              // 18 sensor count
  });
  // clang-format on
}

}  // namespace lumivane::testing

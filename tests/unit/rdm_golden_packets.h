// RDM packets as they must appear on the wire, written out from Art-Net and E1.20: ArtTodControl, ArtTodData
// with the nodes' trailer and ArtRdm requests (the responses are in tests/support/rdm_packets.h). Check
// values and checksums are literal, worked out by hand; nothing here comes from the program's own
// constants or code.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/packet_bytes.h"

namespace lumivane::golden {

using lumivane::testing::Bytes;
using lumivane::testing::Cat;

inline const Bytes kTodMarkerBytes = {'L', 'U', 'M', 'I', 'V', 'A', 'N', 'E', '-', 'T', 'O', 'D'};

// 24-byte ArtTodControl with AtcNone.
inline Bytes ArtTodControl(std::uint8_t net, std::uint8_t address) {
  return {
      'A',     'r',  't', '-', 'N', 'e', 't', 0,     // ID
      0x00,    0x82,                                 // OpCode 0x8200, low byte first
      0x00,    0x0E,                                 // ProtVer 14
      0,       0,    0,   0,   0,   0,   0,   0, 0,  // Filler1, Filler2, Spare1..7
      net,                                           // Net
      0x00,                                          // Command: AtcNone
      address,                                       // Address
  };
}

// ArtTodData for output A with the given UIDs (six bytes each), then the check value and the marker.
inline Bytes TodData(std::uint8_t net, std::uint8_t address, std::uint8_t command_response,
                     const std::vector<Bytes>& uids, std::uint32_t check_value, std::uint8_t port = 1) {
  const auto count = static_cast<std::uint8_t>(uids.size());
  // clang-format off
  Bytes p = Cat({
      {'A', 'r', 't', '-', 'N', 'e', 't', 0},  // 0  ID
      {0x00, 0x81},                            // 8  OpCode 0x8100
      {0x00, 0x0E},                            // 10 ProtVer 14
      {0x01},                                  // 12 RdmVer
      {port},                                  // 13 Port
      {0, 0, 0, 0, 0, 0},                      // 14 Spare1..6
      {0x01},                                  // 20 BindIndex
      {net},                                   // 21 Net
      {command_response},                      // 22 CommandResponse
      {address},                               // 23 Address
      {0x00, count},                           // 24 UidTotal
      {0x00},                                  // 26 BlockCount
      {count},                                 // 27 UidCount
  });
  // clang-format on
  for (const Bytes& uid : uids) p.insert(p.end(), uid.begin(), uid.end());
  p.push_back(static_cast<std::uint8_t>(check_value >> 24));
  p.push_back(static_cast<std::uint8_t>(check_value >> 16));
  p.push_back(static_cast<std::uint8_t>(check_value >> 8));
  p.push_back(static_cast<std::uint8_t>(check_value));
  p.insert(p.end(), kTodMarkerBytes.begin(), kTodMarkerBytes.end());
  return p;
}

// 0D0A:00000123, :00000124, :00000125; CRC-32/MPEG-2 of their device IDs is CE 00 B3 E2.
inline const std::vector<Bytes> kThreeUids = {
    {0x0D, 0x0A, 0x00, 0x00, 0x01, 0x23},
    {0x0D, 0x0A, 0x00, 0x00, 0x01, 0x24},
    {0x0D, 0x0A, 0x00, 0x00, 0x01, 0x25},
};
inline constexpr std::uint32_t kThreeUidsCheck = 0xCE00B3E2;
// The first of them alone: 80 7D 8C 9E.
inline constexpr std::uint32_t kFirstUidCheck = 0x807D8C9E;

// CRC-32/MPEG-2 over bytes 2..5 of each UID, bit by bit: for tables too long to work out by hand. It
// shares nothing with the program's own table-driven CRC.
inline std::uint32_t TestSideCrc(const std::vector<Bytes>& uids) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const Bytes& uid : uids) {
    for (std::size_t k = 2; k < 6; ++k) {
      crc ^= static_cast<std::uint32_t>(uid[k]) << 24;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
  }
  return crc;
}

// The 24-byte ArtRdm header, then `message` (sub-start code through checksum), zero-filled to 304.
inline Bytes ArtRdmRequest(std::uint8_t net, std::uint8_t address, const Bytes& message) {
  Bytes p = {
      'A',     'r',  't', '-', 'N', 'e', 't', 0,  // ID
      0x00,    0x83,                              // OpCode 0x8300
      0x00,    0x0E,                              // ProtVer 14
      0x01,                                       // RdmVer 1.0
      0,       0,    0,   0,   0,   0,   0,   0,  // Filler2, Spare1..7
      net,                                        // Net
      0x00,                                       // Command: ArProcess
      address,                                    // Address
  };
  p.insert(p.end(), message.begin(), message.end());
  p.resize(304, 0);
  return p;
}

}  // namespace lumivane::golden

// Art-Net as this program speaks it: the header every packet starts with, the OpCodes, packet sizes,
// and the field offsets of each packet it builds or reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumivane::artnet {

inline constexpr std::uint16_t kPort = 6454;
inline constexpr std::size_t kTxPacketBytes = 530;  // the largest packet sent: ArtDmx
inline constexpr std::size_t kRxPacketBytes = 1500;

inline constexpr std::array<std::uint8_t, 8> kArtNetId{'A', 'r', 't', '-', 'N', 'e', 't', 0};
inline constexpr std::array<std::uint8_t, 8> kMadrixId{'M', 'a', 'd', 'r', 'i', 'x', 'N', 0};
inline constexpr std::uint8_t kProtVerLo = 14;

// Header offsets, common to every packet.
inline constexpr std::size_t kIdOffset = 0;
inline constexpr std::size_t kOpCodeOffset = 8;  // low byte first
inline constexpr std::size_t kProtVerHiOffset = 10;
inline constexpr std::size_t kProtVerLoOffset = 11;
inline constexpr std::size_t kHeaderBytes = 12;

enum class OpCode : std::uint16_t {
  Poll = 0x2000,
  PollReply = 0x2100,
  Dmx = 0x5000,
  Nzs = 0x5100,
  Sync = 0x5200,
  Address = 0x6000,
  Input = 0x7000,
  TodRequest = 0x8000,
  TodData = 0x8100,
  TodControl = 0x8200,
  Rdm = 0x8300,
  RdmSub = 0x8400,
  IapStart = 0x8678,
  IapData = 0x8679,
  IpProg = 0xF800,
  IpProgReply = 0xF900,
};

// What ClassifyPacketId tells of a datagram's first eight bytes.
enum class PacketId : int { Other = 0, ArtNet = 1, Madrix = 2 };

// ArtPoll, 18 bytes.
namespace poll {
inline constexpr std::size_t kBytes = 18;
inline constexpr std::size_t kFlags = 12;
inline constexpr std::size_t kDiagPriority = 13;
inline constexpr std::size_t kTargetTop = 14;     // high byte first
inline constexpr std::size_t kTargetBottom = 16;  // high byte first
inline constexpr std::uint8_t kFlagReplyOnChange = 0x02;
inline constexpr std::uint8_t kFlagSendDiagnostics = 0x04;
inline constexpr std::uint8_t kFlagsSent = kFlagReplyOnChange | kFlagSendDiagnostics;
inline constexpr std::uint16_t kTargetTopAll = 0x7FFF;
inline constexpr std::uint16_t kTargetBottomAll = 0x0000;
}  // namespace poll

// ArtPollReply: artnet/art_poll.h.

// ArtAddress, 108 bytes.
namespace address {
inline constexpr std::size_t kBytes = 108;
inline constexpr std::size_t kNetSwitch = 12;
inline constexpr std::size_t kBindIndex = 13;
inline constexpr std::size_t kShortName = 14;
inline constexpr std::size_t kShortNameBytes = 18;
inline constexpr std::size_t kLongName = 32;
inline constexpr std::size_t kLongNameBytes = 64;
inline constexpr std::size_t kSwIn = 96;    // 4 bytes
inline constexpr std::size_t kSwOut = 100;  // 4 bytes
inline constexpr std::size_t kSubSwitch = 104;
inline constexpr std::size_t kSwVideo = 105;  // the sACN priority in Art-Net 4
inline constexpr std::size_t kCommand = 106;
inline constexpr std::size_t kPorts = 4;
inline constexpr std::uint8_t kBindIndexSent = 1;
inline constexpr std::uint8_t kNoChange = 0x7F;
inline constexpr std::uint8_t kProgram = 0x80;
inline constexpr std::uint8_t kAcnPriorityNoChange = 255;
inline constexpr std::uint8_t kCommandNone = 0x00;
}  // namespace address

// ArtIpProg, 34 bytes, and the fields of ArtIpProgReply this program reads.
namespace ip_prog {
inline constexpr std::size_t kBytes = 34;
inline constexpr std::size_t kCommand = 14;
inline constexpr std::size_t kProgIp = 16;
inline constexpr std::size_t kProgSm = 20;
inline constexpr std::size_t kProgPort = 24;
inline constexpr std::size_t kProgDg = 26;
inline constexpr std::uint8_t kCommandEnableProgramming = 0x80;
inline constexpr std::uint8_t kCommandEnableDhcp = 0x40;
inline constexpr std::uint8_t kCommandProgramGateway = 0x10;
inline constexpr std::uint8_t kCommandProgramIp = 0x04;
inline constexpr std::uint8_t kCommandProgramMask = 0x02;
// Write mode programs IP, mask and gateway at once; DHCP is the combo's index shifted into bit 6.
inline constexpr std::uint8_t kCommandWrite =
    kCommandEnableProgramming | kCommandProgramGateway | kCommandProgramIp | kCommandProgramMask;
inline constexpr int kDhcpShift = 6;
}  // namespace ip_prog

namespace ip_prog_reply {
inline constexpr std::size_t kProgIp = 16;
inline constexpr std::size_t kProgSm = 20;
inline constexpr std::size_t kProgPort = 24;  // high byte first
inline constexpr std::size_t kStatus = 26;
inline constexpr std::size_t kProgDg = 28;  // the reply carries the gateway two bytes later than the request
inline constexpr std::uint8_t kStatusDhcpBit = 6;
}  // namespace ip_prog_reply

// ArtDmx, 530 bytes: always all 512 slots.
namespace dmx {
inline constexpr std::size_t kBytes = 530;
inline constexpr std::size_t kSequence = 12;
inline constexpr std::size_t kPhysical = 13;
inline constexpr std::size_t kSubUni = 14;
inline constexpr std::size_t kNet = 15;
inline constexpr std::size_t kLengthHi = 16;
inline constexpr std::size_t kLengthLo = 17;
inline constexpr std::size_t kData = 18;
inline constexpr std::size_t kSlots = 512;
inline constexpr std::uint8_t kFullLevel = 255;
}  // namespace dmx

// The highest 15-bit Port-Address; artnet/port_address.h splits and joins them.
inline constexpr int kMaxPortAddress = 32767;

}  // namespace lumivane::artnet

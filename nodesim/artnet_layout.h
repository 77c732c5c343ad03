// Art-Net 4 as a node sees it: OpCodes, packet offsets and sizes, flag bits. Each constant is named once
// here; packets are packed and read with the helpers of byte_io.h at these offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nodesim::artnet {

inline constexpr std::uint16_t kUdpPort = 6454;
inline constexpr std::array<std::uint8_t, 8> kPacketId = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
inline constexpr std::uint8_t kProtocolVersion = 14;

enum class OpCode : std::uint16_t {
  kPoll = 0x2000,
  kPollReply = 0x2100,
  kDmx = 0x5000,
  kAddress = 0x6000,
  kTodRequest = 0x8000,
  kTodData = 0x8100,
  kTodControl = 0x8200,
  kRdm = 0x8300,
  kIapStart = 0x8678,  // vendor: boot loader start marker
  kIapData = 0x8679,   // vendor: image header and blocks
  kIpProg = 0xF800,
  kIpProgReply = 0xF900,
};

namespace header {
inline constexpr std::size_t kId = 0;
inline constexpr std::size_t kOpCode = 8;  // low byte first, unlike every other 16-bit field
inline constexpr std::size_t kProtVerHi = 10;
inline constexpr std::size_t kProtVerLo = 11;
inline constexpr std::size_t kSize = 12;
}  // namespace header

namespace poll {
inline constexpr std::size_t kFlags = 12;
inline constexpr std::size_t kDiagPriority = 13;
inline constexpr std::size_t kTargetPortAddressTop = 14;  // high byte first
inline constexpr std::size_t kTargetPortAddressBottom = 16;
// Controllers before Art-Net 4 send only the header, Flags and DiagPriority.
inline constexpr std::size_t kMinSize = 14;
inline constexpr std::size_t kTargetedSize = 18;
inline constexpr std::uint8_t kFlagTargetedMode = 0x20;
}  // namespace poll

namespace poll_reply {
// NodeReport: "#xxxx [yyyy] text", the code of the node's last event in hex, the count of replies.
inline constexpr std::uint16_t kRcPowerOk = 0x0001;
inline constexpr std::uint16_t kRcShNameOk = 0x0006;
inline constexpr std::uint16_t kRcLoNameOk = 0x0007;
inline constexpr std::uint16_t kRcDmxShort = 0x000D;

inline constexpr std::size_t kIpAddress = 10;
inline constexpr std::size_t kPort = 14;  // low byte first
inline constexpr std::size_t kVersInfo = 16;
inline constexpr std::size_t kNetSwitch = 18;
inline constexpr std::size_t kSubSwitch = 19;
inline constexpr std::size_t kOem = 20;
inline constexpr std::size_t kUbeaVersion = 22;
inline constexpr std::size_t kStatus1 = 23;
inline constexpr std::size_t kEstaMan = 24;  // low byte first
inline constexpr std::size_t kShortName = 26;
inline constexpr std::size_t kShortNameSize = 18;
inline constexpr std::size_t kLongName = 44;
inline constexpr std::size_t kLongNameSize = 64;
inline constexpr std::size_t kNodeReport = 108;
inline constexpr std::size_t kNodeReportSize = 64;
inline constexpr std::size_t kNumPorts = 172;  // high byte first
inline constexpr std::size_t kPortTypes = 174;
inline constexpr std::size_t kGoodInput = 178;
inline constexpr std::size_t kGoodOutputA = 182;
inline constexpr std::size_t kSwIn = 186;
inline constexpr std::size_t kSwOut = 190;
inline constexpr std::size_t kAcnPriority = 194;
inline constexpr std::size_t kSwMacro = 195;
inline constexpr std::size_t kSwRemote = 196;
inline constexpr std::size_t kStyle = 200;
inline constexpr std::size_t kMac = 201;
inline constexpr std::size_t kBindIp = 207;
inline constexpr std::size_t kBindIndex = 211;
inline constexpr std::size_t kStatus2 = 212;
inline constexpr std::size_t kGoodOutputB = 213;
inline constexpr std::size_t kStatus3 = 217;
inline constexpr std::size_t kSize = 239;

// Status1 bits 7-6: the state of the front-panel indicators, which ArtAddress's LED commands set.
inline constexpr std::uint8_t kStatus1IndicatorMask = 0xC0;
inline constexpr std::uint8_t kStatus1IndicatorNormal = 0xC0;
inline constexpr std::uint8_t kStatus1IndicatorMute = 0x80;
inline constexpr std::uint8_t kStatus1IndicatorLocate = 0x40;
inline constexpr std::uint8_t kStatus1AddressesSetByNetwork = 0x20;
inline constexpr std::uint8_t kStatus1RdmCapable = 0x02;
inline constexpr std::uint8_t kStatus2DhcpConfigured = 0x02;
inline constexpr std::uint8_t kStatus2DhcpCapable = 0x04;
inline constexpr std::uint8_t kStatus2PortAddress15Bit = 0x08;
inline constexpr std::uint8_t kPortTypeDmxOutput = 0x80;
inline constexpr std::uint8_t kGoodOutputDataTransmitted = 0x80;
inline constexpr std::uint8_t kGoodOutputDmxShort = 0x04;
inline constexpr std::uint8_t kGoodOutputBRdmDisabled = 0x80;
inline constexpr std::uint8_t kGoodOutputBContinuous = 0x40;
inline constexpr std::uint8_t kStyleNode = 0x00;
}  // namespace poll_reply

namespace address {
inline constexpr std::size_t kNetSwitch = 12;
inline constexpr std::size_t kBindIndex = 13;
inline constexpr std::size_t kShortName = 14;
inline constexpr std::size_t kShortNameSize = 18;
inline constexpr std::size_t kLongName = 32;
inline constexpr std::size_t kLongNameSize = 64;
inline constexpr std::size_t kSwIn = 96;
inline constexpr std::size_t kSwOut = 100;
inline constexpr std::size_t kSubSwitch = 104;
inline constexpr std::size_t kAcnPriority = 105;
inline constexpr std::size_t kCommand = 106;
// Everything up to and including Command; a shorter packet cannot say "unchanged" for what it lacks.
inline constexpr std::size_t kMinSize = 107;

// Switch bytes: this value leaves the setting alone, 0 returns it to its default, and a value with
// kProgram set programs the bits below it.
inline constexpr std::uint8_t kNoChange = 0x7F;
inline constexpr std::uint8_t kResetToDefault = 0x00;
inline constexpr std::uint8_t kProgram = 0x80;
inline constexpr std::uint8_t kNetMask = 0x7F;
inline constexpr std::uint8_t kNibbleMask = 0x0F;
inline constexpr std::uint8_t kCommandNone = 0x00;
inline constexpr std::uint8_t kAcLedNormal = 0x02;
inline constexpr std::uint8_t kAcLedMute = 0x03;
inline constexpr std::uint8_t kAcLedLocate = 0x04;
}  // namespace address

namespace ip_prog {
inline constexpr std::size_t kCommand = 14;
inline constexpr std::size_t kProgIp = 16;
inline constexpr std::size_t kProgSm = 20;
inline constexpr std::size_t kProgPort = 24;
inline constexpr std::size_t kProgDg = 26;
// Through ProgDg: anything shorter cannot carry the values its command may name.
inline constexpr std::size_t kMinSize = 30;

inline constexpr std::uint8_t kEnableProgramming = 0x80;
inline constexpr std::uint8_t kEnableDhcp = 0x40;  // when set, the address bits below are ignored
inline constexpr std::uint8_t kProgramGateway = 0x10;
inline constexpr std::uint8_t kResetToDefaults = 0x08;
inline constexpr std::uint8_t kProgramIp = 0x04;
inline constexpr std::uint8_t kProgramMask = 0x02;
inline constexpr std::uint8_t kProgramPort = 0x01;  // deprecated; the port stays 6454
}  // namespace ip_prog

namespace ip_prog_reply {
inline constexpr std::size_t kProgIp = 16;
inline constexpr std::size_t kProgSm = 20;
inline constexpr std::size_t kProgPort = 24;  // high byte first
inline constexpr std::size_t kStatus = 26;
// The gateway sits two bytes later than in ArtIpProg, after Status and a spare byte.
inline constexpr std::size_t kProgDg = 28;
inline constexpr std::size_t kSize = 34;
inline constexpr std::uint8_t kStatusDhcpEnabled = 0x40;
}  // namespace ip_prog_reply

namespace dmx {
inline constexpr std::size_t kSequence = 12;
inline constexpr std::size_t kPhysical = 13;
inline constexpr std::size_t kSubUni = 14;
inline constexpr std::size_t kNet = 15;
inline constexpr std::size_t kLength = 16;  // high byte first
inline constexpr std::size_t kData = 18;
inline constexpr std::size_t kMaxSlots = 512;
inline constexpr std::size_t kMaxSize = kData + kMaxSlots;
inline constexpr std::uint8_t kNetMask = 0x7F;
}  // namespace dmx

inline constexpr std::size_t kPortCount = 4;
inline constexpr std::uint16_t kMaxPortAddress = 0x7FFF;

}  // namespace nodesim::artnet

// RDM as this program carries it over Art-Net: the layouts of ArtTodControl, ArtTodData and ArtRdm at
// their packet offsets, the E1.20 command classes, response types and parameter IDs it uses, and the
// fields of the DEVICE_INFO and personality-description replies it reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumivane::rdm {

// ArtTodControl, 24 bytes: asks the node behind a Port-Address for its table of devices.
namespace tod_control {
inline constexpr std::size_t kBytes = 24;
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommand = 22;
inline constexpr std::size_t kAddress = 23;
inline constexpr std::uint8_t kAtcNone = 0x00;
}  // namespace tod_control

// ArtTodData: the node's table, followed by the trailer that only this system's nodes append.
namespace tod_data {
inline constexpr std::size_t kRdmVer = 12;
inline constexpr std::size_t kPort = 13;
inline constexpr std::size_t kBindIndex = 20;
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommandResponse = 22;
inline constexpr std::size_t kAddress = 23;
inline constexpr std::size_t kUidTotal = 24;  // high byte first
inline constexpr std::size_t kBlockCount = 26;
inline constexpr std::size_t kUidCount = 27;
inline constexpr std::size_t kUids = 28;
inline constexpr std::size_t kUidBytes = 6;
inline constexpr std::size_t kDeviceIdOffset = 2;  // bytes 2..5 of a UID, the ones the check value covers
inline constexpr std::size_t kDeviceIdBytes = 4;
inline constexpr std::size_t kCheckValueBytes = 4;  // big-endian CRC-32/MPEG-2
inline constexpr std::size_t kMarkerBytes = 12;
inline constexpr std::uint8_t kTodFull = 0x00;
// The most UIDs whose list and trailer fit in the 1500 bytes a datagram can bring.
inline constexpr std::size_t kMaxUids = 242;
}  // namespace tod_data

// The 12 bytes the nodes append after the check value and the tool compares: "LUMIVANE-TOD".
inline constexpr std::array<std::uint8_t, tod_data::kMarkerBytes> kTodMarker{'L', 'U', 'M', 'I', 'V', 'A',
                                                                             'N', 'E', '-', 'T', 'O', 'D'};

// ArtRdm, always sent 304 bytes long; the RDM message starts at kSubStartCode, without its start code.
namespace art_rdm {
inline constexpr std::size_t kBytes = 304;
inline constexpr std::size_t kRdmVer = 12;
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommand = 22;
inline constexpr std::size_t kAddress = 23;
inline constexpr std::size_t kSubStartCode = 24;
inline constexpr std::size_t kMessageLength = 25;
inline constexpr std::size_t kDestinationUid = 26;
inline constexpr std::size_t kSourceUid = 32;
inline constexpr std::size_t kTransactionNumber = 38;
inline constexpr std::size_t kPortId = 39;        // in a request
inline constexpr std::size_t kResponseType = 39;  // in a response
inline constexpr std::size_t kMessageCount = 40;
inline constexpr std::size_t kSubDevice = 41;
inline constexpr std::size_t kCommandClass = 43;
inline constexpr std::size_t kParameterId = 44;  // big-endian
inline constexpr std::size_t kPdl = 46;
inline constexpr std::size_t kParameterData = 47;
inline constexpr std::size_t kUidBytes = 6;
// The message length counts the start code through the parameter data: 24 bytes before the data.
inline constexpr std::size_t kMessageBytesBeforeData = 24;
inline constexpr std::uint8_t kRdmVersion1 = 0x01;
inline constexpr std::uint8_t kArProcess = 0x00;
inline constexpr std::uint8_t kRequestPortId = 1;
}  // namespace art_rdm

inline constexpr std::uint8_t kStartCode = 0xCC;  // counted in the checksum, never carried in ArtRdm
inline constexpr std::uint8_t kSubStartCode = 0x01;
inline constexpr std::array<std::uint8_t, 6> kControllerUid{0x88, 0x88, 0x00, 0x00, 0x00, 0x01};

enum class CommandClass : std::uint8_t {
  Get = 0x20,
  GetResponse = 0x21,
  Set = 0x30,
  SetResponse = 0x31,
};

enum class ResponseType : std::uint8_t {
  Ack = 0x00,
  AckTimer = 0x01,
  NackReason = 0x02,
  AckOverflow = 0x03,
};

enum class Pid : std::uint16_t {
  DeviceInfo = 0x0060,
  DeviceModelDescription = 0x0080,
  ManufacturerLabel = 0x0081,
  DeviceLabel = 0x0082,
  DmxPersonality = 0x00E0,
  DmxPersonalityDescription = 0x00E1,
  DmxStartAddress = 0x00F0,
  IdentifyDevice = 0x1000,
};

// DEVICE_INFO parameter data, offsets within the data.
namespace device_info {
inline constexpr std::size_t kProductCategory = 4;
inline constexpr std::size_t kFootprint = 10;
inline constexpr std::size_t kCurrentPersonality = 12;
inline constexpr std::size_t kPersonalityCount = 13;
inline constexpr std::size_t kStartAddress = 14;
inline constexpr std::size_t kBytes = 19;  // E1.20's PDL of the reply
}  // namespace device_info

// DMX_PERSONALITY_DESCRIPTION reply: the personality, its footprint, then a text this program ignores.
namespace personality_description {
inline constexpr std::size_t kPersonality = 0;
inline constexpr std::size_t kSlots = 1;
inline constexpr std::size_t kBytesRead = 3;
}  // namespace personality_description

// E1.20 caps every text parameter at 32 bytes.
inline constexpr std::size_t kMaxLabelBytes = 32;
inline constexpr int kLowestStartAddress = 1;
inline constexpr int kHighestStartAddress = 512;
// E1.20: a device without a DMX footprint reports this start address (and a footprint of 0).
inline constexpr std::uint16_t kNoFootprintStartAddress = 0xFFFF;
// What the RDM page's address edit shows for such a device.
inline constexpr std::string_view kNoStartAddressText = "-";

}  // namespace lumivane::rdm

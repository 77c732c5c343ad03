// RDM (ANSI E1.20) as a responder sees it, and its carriage in Art-Net: ArtTodRequest, ArtTodControl,
// ArtTodData with the trailer LUMIVANE nodes append, ArtRdm. Each constant is named once here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nodesim::rdm {

// ArtTodRequest: a controller asks for the tables of up to 32 Port-Addresses of one Net.
namespace tod_request {
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommand = 22;
inline constexpr std::size_t kAdCount = 23;
inline constexpr std::size_t kAddress = 24;  // AdCount bytes: Sub-Net and Universe of each
inline constexpr std::size_t kMaxAddresses = 32;
inline constexpr std::uint8_t kTodFull = 0x00;
}  // namespace tod_request

// ArtTodControl: a controller asks the output at a Port-Address for its table of devices.
namespace tod_control {
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommand = 22;
inline constexpr std::size_t kAddress = 23;
inline constexpr std::size_t kMinSize = 24;
inline constexpr std::uint8_t kAtcFlush = 0x01;
}  // namespace tod_control

// ArtTodData, then (LUMIVANE only) a CRC-32/MPEG-2 over the device IDs and a 12-byte marker.
namespace tod_data {
inline constexpr std::size_t kRdmVer = 12;
inline constexpr std::size_t kPort = 13;  // 1..4
inline constexpr std::size_t kBindIndex = 20;
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommandResponse = 22;
inline constexpr std::size_t kAddress = 23;
inline constexpr std::size_t kUidTotal = 24;  // high byte first
inline constexpr std::size_t kBlockCount = 26;
inline constexpr std::size_t kUidCount = 27;
inline constexpr std::size_t kTod = 28;
inline constexpr std::size_t kUidSize = 6;
inline constexpr std::size_t kMaxUidsPerPacket = 200;  // Art-Net's limit; more go in further blocks
inline constexpr std::uint8_t kTodFull = 0x00;
inline constexpr std::uint8_t kTodNak = 0xFF;
inline constexpr std::array<std::uint8_t, 12> kMarker = {'L', 'U', 'M', 'I', 'V', 'A',
                                                         'N', 'E', '-', 'T', 'O', 'D'};
}  // namespace tod_data

// ArtRdm: the RDM message without its start code from offset 24.
namespace art_rdm {
inline constexpr std::size_t kRdmVer = 12;
inline constexpr std::size_t kNet = 21;
inline constexpr std::size_t kCommand = 22;
inline constexpr std::size_t kAddress = 23;
inline constexpr std::size_t kMessage = 24;
inline constexpr std::uint8_t kRdmVersion = 0x01;
}  // namespace art_rdm

// An RDM message from its sub-start code (E1.20 offsets minus one, the start code 0xCC not carried).
namespace message {
inline constexpr std::size_t kSubStartCode = 0;
inline constexpr std::size_t kLength = 1;  // counts the start code through the parameter data
inline constexpr std::size_t kDestination = 2;
inline constexpr std::size_t kSource = 8;
inline constexpr std::size_t kTransaction = 14;
inline constexpr std::size_t kPortOrResponseType = 15;
inline constexpr std::size_t kMessageCount = 16;
inline constexpr std::size_t kSubDevice = 17;
inline constexpr std::size_t kCommandClass = 19;
inline constexpr std::size_t kPid = 20;
inline constexpr std::size_t kPdl = 22;
inline constexpr std::size_t kData = 23;
inline constexpr std::size_t kChecksumSize = 2;
inline constexpr std::size_t kUidSize = 6;
inline constexpr std::size_t kMaxPdl = 231;
inline constexpr std::uint8_t kStartCode = 0xCC;
inline constexpr std::uint8_t kSubStartCodeMessage = 0x01;
inline constexpr std::size_t kLengthBeforeData = 24;  // start code .. PDL
}  // namespace message

inline constexpr std::uint8_t kGetCommand = 0x20;
inline constexpr std::uint8_t kSetCommand = 0x30;
inline constexpr std::uint8_t kResponseOffset = 0x01;  // GET_COMMAND_RESPONSE = GET_COMMAND + 1

inline constexpr std::uint8_t kResponseAck = 0x00;
inline constexpr std::uint8_t kResponseAckTimer = 0x01;
inline constexpr std::uint8_t kResponseNack = 0x02;
inline constexpr std::uint8_t kResponseAckOverflow = 0x03;

inline constexpr std::uint16_t kNrUnknownPid = 0x0000;
inline constexpr std::uint16_t kNrFormatError = 0x0001;
inline constexpr std::uint16_t kNrHardwareFault = 0x0002;
inline constexpr std::uint16_t kNrUnsupportedCommandClass = 0x0005;
inline constexpr std::uint16_t kNrDataOutOfRange = 0x0006;

inline constexpr std::uint16_t kPidQueuedMessage = 0x0020;
inline constexpr std::uint16_t kPidStatusMessages = 0x0030;
inline constexpr std::uint16_t kPidSupportedParameters = 0x0050;

inline constexpr std::uint16_t kPidDeviceInfo = 0x0060;
inline constexpr std::uint16_t kPidDeviceModelDescription = 0x0080;
inline constexpr std::uint16_t kPidManufacturerLabel = 0x0081;
inline constexpr std::uint16_t kPidDeviceLabel = 0x0082;
inline constexpr std::uint16_t kPidSoftwareVersionLabel = 0x00C0;
inline constexpr std::uint16_t kPidDmxPersonality = 0x00E0;
inline constexpr std::uint16_t kPidDmxPersonalityDescription = 0x00E1;
inline constexpr std::uint16_t kPidDmxStartAddress = 0x00F0;
inline constexpr std::uint16_t kPidSensorDefinition = 0x0200;
inline constexpr std::uint16_t kPidSensorValue = 0x0201;
inline constexpr std::uint16_t kPidDeviceHours = 0x0400;
inline constexpr std::uint16_t kPidLampHours = 0x0401;
inline constexpr std::uint16_t kPidIdentifyDevice = 0x1000;

// Status types of STATUS_MESSAGES and QUEUED_MESSAGE requests and of each status message.
inline constexpr std::uint8_t kStatusNone = 0x00;
inline constexpr std::uint8_t kStatusGetLastMessage = 0x01;
inline constexpr std::uint8_t kStatusAdvisory = 0x02;
inline constexpr std::uint8_t kStatusWarning = 0x03;
inline constexpr std::uint8_t kStatusError = 0x04;
inline constexpr std::size_t kStatusMessageSize = 9;  // sub-device, type, message ID, two data values

// SENSOR_DEFINITION's recorded-value support bits.
inline constexpr std::uint8_t kSensorRecordedValue = 0x01;
inline constexpr std::uint8_t kSensorLowestHighest = 0x02;
inline constexpr std::uint8_t kSensorAll = 0xFF;  // SET SENSOR_VALUE: reset every sensor
inline constexpr std::size_t kSensorValueSize = 9;

inline constexpr std::size_t kMaxTextSize = 32;
inline constexpr std::uint16_t kRdmProtocolVersion = 0x0100;
inline constexpr std::size_t kDeviceInfoSize = 19;
inline constexpr std::uint16_t kMaxStartAddress = 512;
inline constexpr std::uint64_t kBroadcastDeviceId = 0xFFFFFFFF;  // all devices of a manufacturer

}  // namespace nodesim::rdm

// E1.20 numbers the full request layer needs beyond the window's own few: parameter IDs, NACK reasons,
// status types, and the layouts of the replies it reads (DEVICE_INFO, SENSOR_DEFINITION, SENSOR_VALUE,
// STATUS_MESSAGES).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumivane::rdm::e120 {

namespace pid {
inline constexpr std::uint16_t kQueuedMessage = 0x0020;
inline constexpr std::uint16_t kStatusMessages = 0x0030;
inline constexpr std::uint16_t kSupportedParameters = 0x0050;
inline constexpr std::uint16_t kDeviceInfo = 0x0060;
inline constexpr std::uint16_t kDeviceModelDescription = 0x0080;
inline constexpr std::uint16_t kManufacturerLabel = 0x0081;
inline constexpr std::uint16_t kDeviceLabel = 0x0082;
inline constexpr std::uint16_t kSoftwareVersionLabel = 0x00C0;
inline constexpr std::uint16_t kDmxPersonality = 0x00E0;
inline constexpr std::uint16_t kDmxPersonalityDescription = 0x00E1;
inline constexpr std::uint16_t kDmxStartAddress = 0x00F0;
inline constexpr std::uint16_t kSensorDefinition = 0x0200;
inline constexpr std::uint16_t kSensorValue = 0x0201;
inline constexpr std::uint16_t kDeviceHours = 0x0400;
inline constexpr std::uint16_t kLampHours = 0x0401;
inline constexpr std::uint16_t kIdentifyDevice = 0x1000;
}  // namespace pid

namespace nack {
inline constexpr std::uint16_t kUnknownPid = 0x0000;
inline constexpr std::uint16_t kFormatError = 0x0001;
inline constexpr std::uint16_t kHardwareFault = 0x0002;
inline constexpr std::uint16_t kProxyReject = 0x0003;
inline constexpr std::uint16_t kWriteProtect = 0x0004;
inline constexpr std::uint16_t kUnsupportedCommandClass = 0x0005;
inline constexpr std::uint16_t kDataOutOfRange = 0x0006;
inline constexpr std::uint16_t kBufferFull = 0x0007;
inline constexpr std::uint16_t kPacketSizeUnsupported = 0x0008;
inline constexpr std::uint16_t kSubDeviceOutOfRange = 0x0009;
inline constexpr std::uint16_t kProxyBufferFull = 0x000A;
}  // namespace nack

namespace status_type {
inline constexpr std::uint8_t kNone = 0x00;
inline constexpr std::uint8_t kGetLastMessage = 0x01;
inline constexpr std::uint8_t kAdvisory = 0x02;
inline constexpr std::uint8_t kWarning = 0x03;
inline constexpr std::uint8_t kError = 0x04;
inline constexpr std::uint8_t kAdvisoryCleared = 0x12;
inline constexpr std::uint8_t kWarningCleared = 0x13;
inline constexpr std::uint8_t kErrorCleared = 0x14;
}  // namespace status_type

// The sub-device number that addresses the root device, and the one that addresses all sub-devices.
inline constexpr std::uint16_t kRootDevice = 0x0000;
inline constexpr std::uint16_t kAllSubDevices = 0xFFFF;
inline constexpr std::uint16_t kHighestSubDevice = 0x0200;

// A parameter's data is at most 231 bytes (message length 255 minus the 24 bytes before the data).
inline constexpr std::size_t kMaxPdl = 231;
// ACK_TIMER's estimate counts in tenths of a second.
inline constexpr int kAckTimerUnitMs = 100;

// DEVICE_INFO reply, offsets within the parameter data.
namespace device_info {
inline constexpr std::size_t kProtocolVersion = 0;  // 2 bytes, major then minor
inline constexpr std::size_t kModelId = 2;
inline constexpr std::size_t kProductCategory = 4;
inline constexpr std::size_t kSoftwareVersionId = 6;  // 4 bytes
inline constexpr std::size_t kFootprint = 10;
inline constexpr std::size_t kCurrentPersonality = 12;
inline constexpr std::size_t kPersonalityCount = 13;
inline constexpr std::size_t kStartAddress = 14;
inline constexpr std::size_t kSubDeviceCount = 16;
inline constexpr std::size_t kSensorCount = 18;
inline constexpr std::size_t kBytes = 19;
}  // namespace device_info

// SENSOR_DEFINITION reply.
namespace sensor_definition {
inline constexpr std::size_t kNumber = 0;
inline constexpr std::size_t kType = 1;
inline constexpr std::size_t kUnit = 2;
inline constexpr std::size_t kPrefix = 3;
inline constexpr std::size_t kRangeMin = 4;  // signed 16-bit each
inline constexpr std::size_t kRangeMax = 6;
inline constexpr std::size_t kNormalMin = 8;
inline constexpr std::size_t kNormalMax = 10;
inline constexpr std::size_t kRecordedSupport = 12;
inline constexpr std::size_t kDescription = 13;  // up to 32 bytes of text
inline constexpr std::size_t kBytesBeforeDescription = 13;
inline constexpr std::uint8_t kRecordedValueSupported = 0x01;
inline constexpr std::uint8_t kLowestHighestSupported = 0x02;
}  // namespace sensor_definition

// SENSOR_VALUE reply.
namespace sensor_value {
inline constexpr std::size_t kNumber = 0;
inline constexpr std::size_t kPresent = 1;  // signed 16-bit each
inline constexpr std::size_t kLowest = 3;
inline constexpr std::size_t kHighest = 5;
inline constexpr std::size_t kRecorded = 7;
inline constexpr std::size_t kBytes = 9;
}  // namespace sensor_value

// STATUS_MESSAGES reply: a list of 9-byte messages.
namespace status_message {
inline constexpr std::size_t kSubDevice = 0;
inline constexpr std::size_t kType = 2;
inline constexpr std::size_t kId = 3;
inline constexpr std::size_t kData1 = 5;  // signed 16-bit each
inline constexpr std::size_t kData2 = 7;
inline constexpr std::size_t kBytes = 9;
}  // namespace status_message

}  // namespace lumivane::rdm::e120

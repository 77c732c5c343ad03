// The E1.20 replies the request layer reads for a device's details: DEVICE_INFO, SUPPORTED_PARAMETERS,
// SENSOR_DEFINITION, SENSOR_VALUE, STATUS_MESSAGES, the hour counters and the text parameters. Each parser
// takes the parameter data of an acknowledged reply and refuses (nullopt) a length E1.20 does not allow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumivane::rdm {

struct DeviceInfo {
  std::uint8_t protocol_major = 0;
  std::uint8_t protocol_minor = 0;
  std::uint16_t model_id = 0;
  std::uint16_t product_category = 0;
  std::uint32_t software_version_id = 0;
  std::uint16_t footprint = 0;
  std::uint8_t current_personality = 0;
  std::uint8_t personality_count = 0;
  std::uint16_t start_address = 0;  // 0xFFFF: the device uses no DMX slots
  std::uint16_t sub_device_count = 0;
  std::uint8_t sensor_count = 0;
  bool operator==(const DeviceInfo&) const = default;
};

// Exactly 19 bytes.
std::optional<DeviceInfo> ParseDeviceInfo(std::span<const std::uint8_t> data);

// Two bytes per parameter; an odd length is refused.
std::optional<std::vector<std::uint16_t>> ParseSupportedParameters(std::span<const std::uint8_t> data);

struct SensorDefinition {
  std::uint8_t number = 0;
  std::uint8_t type = 0;
  std::uint8_t unit = 0;
  std::uint8_t prefix = 0;
  std::int16_t range_min = 0;
  std::int16_t range_max = 0;
  std::int16_t normal_min = 0;
  std::int16_t normal_max = 0;
  std::uint8_t recorded_support = 0;  // bit 0: recorded value kept; bit 1: lowest and highest kept
  std::string description;
  bool KeepsRecordedValue() const;
  bool KeepsLowestHighest() const;
  bool operator==(const SensorDefinition&) const = default;
};

// 13 bytes and up to 32 of description; the description ends at its first NUL.
std::optional<SensorDefinition> ParseSensorDefinition(std::span<const std::uint8_t> data);

struct SensorValue {
  std::uint8_t number = 0;
  std::int16_t present = 0;
  std::int16_t lowest = 0;
  std::int16_t highest = 0;
  std::int16_t recorded = 0;
  bool operator==(const SensorValue&) const = default;
};

// Exactly 9 bytes.
std::optional<SensorValue> ParseSensorValue(std::span<const std::uint8_t> data);

struct StatusMessage {
  std::uint16_t sub_device = 0;
  std::uint8_t type = 0;
  std::uint16_t id = 0;
  std::int16_t data1 = 0;
  std::int16_t data2 = 0;
  bool operator==(const StatusMessage&) const = default;
};

// A whole number of 9-byte messages (none is a valid answer: nothing to report).
std::optional<std::vector<StatusMessage>> ParseStatusMessages(std::span<const std::uint8_t> data);

// DEVICE_HOURS, LAMP_HOURS and the other 32-bit counters: exactly 4 bytes.
std::optional<std::uint32_t> ParseCounter32(std::span<const std::uint8_t> data);

// A text parameter (labels, software version): at most 32 bytes, ending at its first NUL; bytes outside
// printable ASCII are read as code page 936, as this system's nodes send them.
std::optional<std::string> ParseTextParameter(std::span<const std::uint8_t> data);

}  // namespace lumivane::rdm

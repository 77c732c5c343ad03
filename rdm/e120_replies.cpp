/*
 * Decodes the parameter data of RDM replies into structs, lists, counters and text. Each parser
 * checks the length before it reads a byte and returns nullopt when it does not fit, so the fixed
 * offsets that follow stay within the data. Multi-byte numbers are read high byte first, and field
 * values are passed on without a range check. The parsers keep no state, and choosing the one that
 * matches the reply's PID is up to the caller.
 */
#include "rdm/e120_replies.h"

#include "artnet/bytes.h"
#include "rdm/e120_protocol.h"
#include "rdm/rdm_message.h"
#include "rdm/rdm_protocol.h"

namespace lumivane::rdm {

namespace {

// Reinterprets the 16 bits as two's complement: bytes FF FB read as 65531 and become -5. The
// caller must have checked that two bytes are there.
std::int16_t GetSigned16(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::int16_t>(bytes::GetBe16(data, at));
}

}  // namespace

// Tests one bit of the support byte and ignores the others, so a value of 0x03 makes both this and
// KeepsLowestHighest true.
bool SensorDefinition::KeepsRecordedValue() const {
  return (recorded_support & e120::sensor_definition::kRecordedValueSupported) != 0;
}

bool SensorDefinition::KeepsLowestHighest() const {
  return (recorded_support & e120::sensor_definition::kLowestHighestSupported) != 0;
}

std::optional<DeviceInfo> ParseDeviceInfo(std::span<const std::uint8_t> data) {
  namespace f = e120::device_info;
  // Exact, not a minimum: the sensor count at offset 18 is the last of the 19 bytes, and a longer
  // reply is refused too.
  if (data.size() != f::kBytes) return std::nullopt;
  DeviceInfo info;
  info.protocol_major = data[f::kProtocolVersion];
  info.protocol_minor = data[f::kProtocolVersion + 1];
  info.model_id = bytes::GetBe16(data, f::kModelId);
  info.product_category = bytes::GetBe16(data, f::kProductCategory);
  info.software_version_id = bytes::GetBe32(data, f::kSoftwareVersionId);
  info.footprint = bytes::GetBe16(data, f::kFootprint);
  info.current_personality = data[f::kCurrentPersonality];
  info.personality_count = data[f::kPersonalityCount];
  info.start_address = bytes::GetBe16(data, f::kStartAddress);
  info.sub_device_count = bytes::GetBe16(data, f::kSubDeviceCount);
  info.sensor_count = data[f::kSensorCount];
  return info;
}

// Bytes 00 60 00 82 give 0x0060 and 0x0082, in the order the device sent them. Empty data is a
// valid, empty list, distinct from the nullopt for an odd length.
std::optional<std::vector<std::uint16_t>> ParseSupportedParameters(std::span<const std::uint8_t> data) {
  if (data.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint16_t> pids;
  pids.reserve(data.size() / 2);
  for (std::size_t at = 0; at < data.size(); at += 2) pids.push_back(bytes::GetBe16(data, at));
  return pids;
}

std::optional<SensorDefinition> ParseSensorDefinition(std::span<const std::uint8_t> data) {
  namespace f = e120::sensor_definition;
  // The description may be missing or of any length up to kMaxLabelBytes; the 13 bytes before it
  // are required.
  if (data.size() < f::kBytesBeforeDescription || data.size() > f::kBytesBeforeDescription + kMaxLabelBytes) {
    return std::nullopt;
  }
  SensorDefinition d;
  d.number = data[f::kNumber];
  d.type = data[f::kType];
  d.unit = data[f::kUnit];
  d.prefix = data[f::kPrefix];
  d.range_min = GetSigned16(data, f::kRangeMin);
  d.range_max = GetSigned16(data, f::kRangeMax);
  d.normal_min = GetSigned16(data, f::kNormalMin);
  d.normal_max = GetSigned16(data, f::kNormalMax);
  d.recorded_support = data[f::kRecordedSupport];
  // With exactly 13 bytes this is an empty span, which subspan allows.
  d.description = ReplyText(data.subspan(f::kDescription));
  return d;
}

std::optional<SensorValue> ParseSensorValue(std::span<const std::uint8_t> data) {
  namespace f = e120::sensor_value;
  if (data.size() != f::kBytes) return std::nullopt;
  // Filled by position: the order must follow SensorValue's members, because four neighbouring
  // values have the same type and a swap would still compile.
  return SensorValue{data[f::kNumber], GetSigned16(data, f::kPresent), GetSigned16(data, f::kLowest),
                     GetSigned16(data, f::kHighest), GetSigned16(data, f::kRecorded)};
}

std::optional<std::vector<StatusMessage>> ParseStatusMessages(std::span<const std::uint8_t> data) {
  namespace f = e120::status_message;
  // Zero bytes pass and give an empty list; a partial message at the end refuses the whole reply,
  // including the complete messages before it.
  if (data.size() % f::kBytes != 0) return std::nullopt;
  std::vector<StatusMessage> messages;
  for (std::size_t at = 0; at < data.size(); at += f::kBytes) {
    // The field offsets count from the start of each message, so 18 bytes are read as slices at 0
    // and 9.
    const auto m = data.subspan(at, f::kBytes);
    messages.push_back(StatusMessage{bytes::GetBe16(m, f::kSubDevice), m[f::kType], bytes::GetBe16(m, f::kId),
                                     GetSigned16(m, f::kData1), GetSigned16(m, f::kData2)});
  }
  return messages;
}

// Exactly four bytes, unsigned: 00 00 01 00 is 256.
std::optional<std::uint32_t> ParseCounter32(std::span<const std::uint8_t> data) {
  if (data.size() != 4) return std::nullopt;
  return bytes::GetBe32(data, 0);
}

// Empty data is accepted; only text longer than a label may be is refused.
std::optional<std::string> ParseTextParameter(std::span<const std::uint8_t> data) {
  if (data.size() > kMaxLabelBytes) return std::nullopt;
  return ReplyText(data);
}

}  // namespace lumivane::rdm

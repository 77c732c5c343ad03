// The names E1.20 gives its numbers: parameter IDs, NACK reasons, sensor types, units and prefixes,
// status types and status message IDs. Pure lookups, shared by the command line, the windows' details
// views and their log lines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumivane::rdm {

struct PidName {
  std::uint16_t pid;
  std::string_view name;  // lower case, as typed on the command line: "device_label"
};

// Every parameter ID E1.20 defines, in number order.
std::span<const PidName> E120Pids();

// "device_label" for 0x0082; empty for a number E1.20 does not name.
std::string_view PidNameOf(std::uint16_t pid);

// A PID by its E1.20 name in any case ("device_label", "DEVICE_LABEL", with or without a leading "E120_")
// or by number ("0x0082", "0X82", "130"); nullopt for anything else or a number above 0xFFFF.
std::optional<std::uint16_t> ParsePid(std::string_view text);

// "data out of range" for 0x0006; empty for a reason E1.20 does not define.
std::string_view NackReasonName(std::uint16_t reason);

// "NACK reason 0x0006 (data out of range)"; "NACK reason 0x0123" for an unknown reason.
std::string NackReasonText(std::uint16_t reason);

// Sensor types, units and prefixes of SENSOR_DEFINITION, by their E1.20 names in lower case
// ("temperature", "centigrade", "milli"); empty for a number E1.20 does not name (manufacturer-specific
// values 0x80 and up among them).
std::string_view SensorTypeName(std::uint8_t type);
std::string_view SensorUnitName(std::uint8_t unit);
std::string_view SensorPrefixName(std::uint8_t prefix);

// The short symbols a value is shown with: "°C", "V DC", "Hz"; "m", "k", "µ". Empty for none or unknown.
std::string_view SensorUnitSymbol(std::uint8_t unit);
std::string_view SensorPrefixSymbol(std::uint8_t prefix);

// Status types of STATUS_MESSAGES and QUEUED_MESSAGE: "advisory", "warning", "error", "advisory_cleared",
// ... ; empty for an unknown type.
std::string_view StatusTypeName(std::uint8_t type);

// The text of a status message ID with its two data values put in ("Sensor 1 over temp at 80 degrees C");
// empty for an ID E1.20 does not define (manufacturer-specific IDs from 0x8000 among them).
std::string StatusMessageText(std::uint16_t id, std::int16_t data1, std::int16_t data2);

}  // namespace lumivane::rdm

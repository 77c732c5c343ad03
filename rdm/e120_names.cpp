/*
 * Turns E1.20 numbers into text, and a typed parameter name or number back into a PID, by
 * searching constant tables row by row. The plain lookups return views of string literals, so
 * their results stay valid for the whole run; text is composed in a new string only for NACK
 * reasons and status messages. A number absent from its table gives an empty view, and the
 * composing functions build on that: the NACK text drops its parentheses and the status text stays
 * empty. Nothing here changes shared state, so the functions can be called in any order.
 */
#include "rdm/e120_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace lumivane::rdm {

namespace {

// clang-format off
constexpr std::array<PidName, 52> kPids{{
    {0x0001, "disc_unique_branch"},
    {0x0002, "disc_mute"},
    {0x0003, "disc_un_mute"},
    {0x0010, "proxied_devices"},
    {0x0011, "proxied_device_count"},
    {0x0015, "comms_status"},
    {0x0020, "queued_message"},
    {0x0030, "status_messages"},
    {0x0031, "status_id_description"},
    {0x0032, "clear_status_id"},
    {0x0033, "sub_device_status_report_threshold"},
    {0x0050, "supported_parameters"},
    {0x0051, "parameter_description"},
    {0x0060, "device_info"},
    {0x0070, "product_detail_id_list"},
    {0x0080, "device_model_description"},
    {0x0081, "manufacturer_label"},
    {0x0082, "device_label"},
    {0x0090, "factory_defaults"},
    {0x00A0, "language_capabilities"},
    {0x00B0, "language"},
    {0x00C0, "software_version_label"},
    {0x00C1, "boot_software_version_id"},
    {0x00C2, "boot_software_version_label"},
    {0x00E0, "dmx_personality"},
    {0x00E1, "dmx_personality_description"},
    {0x00F0, "dmx_start_address"},
    {0x0120, "slot_info"},
    {0x0121, "slot_description"},
    {0x0122, "default_slot_value"},
    {0x0200, "sensor_definition"},
    {0x0201, "sensor_value"},
    {0x0202, "record_sensors"},
    {0x0400, "device_hours"},
    {0x0401, "lamp_hours"},
    {0x0402, "lamp_strikes"},
    {0x0403, "lamp_state"},
    {0x0404, "lamp_on_mode"},
    {0x0405, "device_power_cycles"},
    {0x0500, "display_invert"},
    {0x0501, "display_level"},
    {0x0600, "pan_invert"},
    {0x0601, "tilt_invert"},
    {0x0602, "pan_tilt_swap"},
    {0x0603, "real_time_clock"},
    {0x1000, "identify_device"},
    {0x1001, "reset_device"},
    {0x1010, "power_state"},
    {0x1020, "perform_selftest"},
    {0x1021, "self_test_description"},
    {0x1030, "capture_preset"},
    {0x1031, "preset_playback"},
}};
// clang-format on

struct Named {
  // Sixteen bits for every table of this shape: the 8-bit sensor and status types widen without
  // loss when they are looked up.
  std::uint16_t number;
  std::string_view name;
};

// Takes the array by reference with its size deduced, so tables of different lengths share one
// search. The returned view points at the literal, not into the row.
template <std::size_t N>
std::string_view NameIn(const std::array<Named, N>& table, std::uint16_t number) {
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const Named& n) { return n.number == number; });
  return it == table.end() ? std::string_view{} : it->name;
}

// clang-format off
constexpr std::array<Named, 11> kNackReasons{{
    {0x0000, "unknown PID"},
    {0x0001, "format error"},
    {0x0002, "hardware fault"},
    {0x0003, "proxy reject"},
    {0x0004, "write protect"},
    {0x0005, "unsupported command class"},
    {0x0006, "data out of range"},
    {0x0007, "buffer full"},
    {0x0008, "packet size unsupported"},
    {0x0009, "sub-device out of range"},
    {0x000A, "proxy buffer full"},
}};

// The numbers jump from 0x20 to 0x7F, so a row's position is not its number and lookups must
// compare. When adding a row, raise the array size too: too small a size does not compile, too
// large a one leaves empty rows at the end.
constexpr std::array<Named, 34> kSensorTypes{{
    {0x00, "temperature"}, {0x01, "voltage"}, {0x02, "current"}, {0x03, "frequency"},
    {0x04, "resistance"}, {0x05, "power"}, {0x06, "mass"}, {0x07, "length"}, {0x08, "area"},
    {0x09, "volume"}, {0x0A, "density"}, {0x0B, "velocity"}, {0x0C, "acceleration"}, {0x0D, "force"},
    {0x0E, "energy"}, {0x0F, "pressure"}, {0x10, "time"}, {0x11, "angle"}, {0x12, "position_x"},
    {0x13, "position_y"}, {0x14, "position_z"}, {0x15, "angular_velocity"},
    {0x16, "luminous_intensity"}, {0x17, "luminous_flux"}, {0x18, "illuminance"},
    {0x19, "chrominance_red"}, {0x1A, "chrominance_green"}, {0x1B, "chrominance_blue"},
    {0x1C, "contacts"}, {0x1D, "memory"}, {0x1E, "items"}, {0x1F, "humidity"},
    {0x20, "counter_16bit"}, {0x7F, "other"},
}};

// One row shape for units and prefixes alike; unlike Named it carries a symbol beside the name.
struct Unit {
  std::uint8_t number;
  std::string_view name;
  std::string_view symbol;
};

// Unit 0x00 has a name but an empty symbol, so only the name tells "none" from an unknown number.
constexpr std::array<Unit, 29> kUnits{{
    {0x00, "none", ""}, {0x01, "centigrade", "°C"}, {0x02, "volts_dc", "V DC"},
    {0x03, "volts_ac_peak", "V AC peak"}, {0x04, "volts_ac_rms", "V AC RMS"}, {0x05, "ampere_dc", "A DC"},
    {0x06, "ampere_ac_peak", "A AC peak"}, {0x07, "ampere_ac_rms", "A AC RMS"}, {0x08, "hertz", "Hz"},
    {0x09, "ohm", "Ω"}, {0x0A, "watt", "W"}, {0x0B, "kilogram", "kg"}, {0x0C, "meters", "m"},
    {0x0D, "meters_squared", "m²"}, {0x0E, "meters_cubed", "m³"},
    {0x0F, "kilogrammes_per_meter_cubed", "kg/m³"}, {0x10, "meters_per_second", "m/s"},
    {0x11, "meters_per_second_squared", "m/s²"}, {0x12, "newton", "N"}, {0x13, "joule", "J"},
    {0x14, "pascal", "Pa"}, {0x15, "second", "s"}, {0x16, "degree", "°"}, {0x17, "steradian", "sr"},
    {0x18, "candela", "cd"}, {0x19, "lumen", "lm"}, {0x1A, "lux", "lx"}, {0x1B, "ire", "IRE"},
    {0x1C, "byte", "B"},
}};

// Fractions run from 0x01 to 0x0A and multiples start at 0x11; 0x0B to 0x10 have no row and give
// empty names and symbols.
constexpr std::array<Unit, 21> kPrefixes{{
    {0x00, "none", ""}, {0x01, "deci", "d"}, {0x02, "centi", "c"}, {0x03, "milli", "m"},
    {0x04, "micro", "µ"}, {0x05, "nano", "n"}, {0x06, "pico", "p"}, {0x07, "femto", "f"},
    {0x08, "atto", "a"}, {0x09, "zepto", "z"}, {0x0A, "yocto", "y"}, {0x11, "deca", "da"},
    {0x12, "hecto", "h"}, {0x13, "kilo", "k"}, {0x14, "mega", "M"}, {0x15, "giga", "G"},
    {0x16, "tera", "T"}, {0x17, "peta", "P"}, {0x18, "exa", "E"}, {0x19, "zetta", "Z"},
    {0x1A, "yotta", "Y"},
}};

// Each cleared type is its active type plus 0x10: warning 0x03 becomes warning_cleared 0x13.
constexpr std::array<Named, 8> kStatusTypes{{
    {0x00, "none"}, {0x01, "get_last_message"}, {0x02, "advisory"}, {0x03, "warning"}, {0x04, "error"},
    {0x12, "advisory_cleared"}, {0x13, "warning_cleared"}, {0x14, "error_cleared"},
}};

// %d takes the next data value in turn; %L takes it as a slot label.
constexpr std::array<Named, 24> kStatusMessages{{
    {0x0001, "%L failed calibration"},
    {0x0002, "%L sensor not found"},
    {0x0003, "%L sensor always on"},
    {0x0011, "Lamp Doused"},
    {0x0012, "Lamp Failed to Strike"},
    {0x0021, "Sensor %d over temp at %d degrees C"},
    {0x0022, "Sensor %d under temp at %d degrees C"},
    {0x0023, "Sensor %d out of range"},
    {0x0031, "Phase %d over voltage at %d V."},
    {0x0032, "Phase %d under voltage at %d V."},
    {0x0033, "Phase %d over current at %d A."},
    {0x0034, "Phase %d under current at %d A."},
    {0x0035, "Phase %d is at %d degrees"},
    {0x0036, "Phase %d Error."},
    {0x0037, "%d Amps"},
    {0x0038, "%d Volts"},
    {0x0041, "No Dimmer"},
    {0x0042, "Tripped Breaker"},
    {0x0043, "%d Watts"},
    {0x0044, "Dimmer Failure"},
    {0x0045, "Panic Mode"},
    {0x0050, "%L Ready"},
    {0x0051, "%L Not Ready"},
    {0x0052, "%L Low Fluid"},
}};
// clang-format on

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Compares byte by byte after folding case, so only whole names match: "device" does not match
// "device_info".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The size test must come first: std::equal is given no end for b and would read past it if a
  // were longer.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Reads the whole text as one decimal or 0x-prefixed hexadecimal number. Leading zeros do not mean
// octal: "0130" is 130.
std::optional<std::uint16_t> ParsePidNumber(std::string_view text) {
  int base = 10;
  // std::from_chars does not accept a 0x prefix even in base 16, so it is cut off here. A bare
  // "0x" is too short for this branch; it is read as decimal 0, stops at the x and is refused
  // below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  // Wider than the result, so that 0x10000 can be seen as too large instead of being cut down to
  // 0.
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The error covers text without digits ("0xzz") and numbers too big for unsigned; the end test
  // covers trailing characters ("130a" stops at the a); the last test covers 0x10000 and up.
  if (error != std::errc{} || end != text.data() + text.size() || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::span<const PidName> E120Pids() { return kPids; }

// Searches separately from NameIn because PidName rows are a public type with their own field
// names.
std::string_view PidNameOf(std::uint16_t pid) {
  const auto pids = E120Pids();
  const auto it = std::find_if(pids.begin(), pids.end(), [&](const PidName& p) { return p.pid == pid; });
  return it == pids.end() ? std::string_view{} : it->name;
}

// The first character decides the reading: a digit means a number, with no second try as a name,
// which is sound because no name in the table starts with a digit. Surrounding spaces are not
// trimmed, so " device_label" finds nothing.
std::optional<std::uint16_t> ParsePid(std::string_view text) {
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') return ParsePidNumber(text);
  // The prefix is removed once, and only when something follows it: "E120_DMX_START_ADDRESS"
  // becomes "DMX_START_ADDRESS" and gives 0x00F0, while "E120_" alone stays whole and matches no
  // name.
  if (text.size() > 5 && EqualsIgnoringCase(text.substr(0, 5), "e120_")) text.remove_prefix(5);
  for (const PidName& p : E120Pids()) {
    if (EqualsIgnoringCase(p.name, text)) return p.pid;
  }
  return std::nullopt;
}

std::string_view NackReasonName(std::uint16_t reason) { return NameIn(kNackReasons, reason); }

std::string NackReasonText(std::uint16_t reason) {
  // The number needs seven bytes at most: "0x", four digits for a 16-bit reason and the
  // terminator.
  std::array<char, 24> number{};
  std::snprintf(number.data(), number.size(), "0x%04X", reason);
  std::string text = std::string("NACK reason ") + number.data();
  if (const std::string_view name = NackReasonName(reason); !name.empty()) {
    text += " (" + std::string(name) + ")";
  }
  return text;
}

std::string_view SensorTypeName(std::uint8_t type) { return NameIn(kSensorTypes, type); }

namespace {
// Returns a pointer into the table, or nullptr when the number has no row, so one search serves
// both the name and the symbol. The table must outlive the pointer, as the constant arrays here
// do.
const Unit* UnitIn(std::span<const Unit> table, std::uint8_t number) {
  const auto it = std::find_if(table.begin(), table.end(), [&](const Unit& u) { return u.number == number; });
  return it == table.end() ? nullptr : &*it;
}
}  // namespace

std::string_view SensorUnitName(std::uint8_t unit) {
  const Unit* u = UnitIn(kUnits, unit);
  return u != nullptr ? u->name : std::string_view{};
}

std::string_view SensorPrefixName(std::uint8_t prefix) {
  const Unit* u = UnitIn(kPrefixes, prefix);
  return u != nullptr ? u->name : std::string_view{};
}

std::string_view SensorUnitSymbol(std::uint8_t unit) {
  const Unit* u = UnitIn(kUnits, unit);
  return u != nullptr ? u->symbol : std::string_view{};
}

// Prefix 0x13 gives "k"; 0x00 and an unknown number both give an empty symbol, so the result can
// be put before a unit symbol without a test.
std::string_view SensorPrefixSymbol(std::uint8_t prefix) {
  const Unit* u = UnitIn(kPrefixes, prefix);
  return u != nullptr ? u->symbol : std::string_view{};
}

std::string_view StatusTypeName(std::uint8_t type) { return NameIn(kStatusTypes, type); }

// Copies the template character by character and replaces each placeholder with the next data
// value. ID 0x0031 with 2 and 250 gives "Phase 2 over voltage at 250 V."; data values that the
// template has no placeholder for are dropped.
std::string StatusMessageText(std::uint16_t id, std::int16_t data1, std::int16_t data2) {
  const std::string_view format = NameIn(kStatusMessages, id);
  std::string text;
  const std::array<std::int16_t, 2> values{data1, data2};
  // Shared by both kinds of placeholder, so values are used up in the order the template names
  // them.
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The bound keeps a percent sign at the very end from reading past the template; one not
    // followed by d or L is copied as it stands.
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 'L')) {
      // No template in the table has more than two placeholders; a third would print 0 rather than
      // read past the array.
      const int value = next < values.size() ? values[next++] : 0;
      if (format[i + 1] == 'L') {
        std::array<char, 24> label{};
        // The mask undoes the sign extension from 16 bits to int: a data value of -1 prints as
        // 0xFFFF, not 0xFFFFFFFF.
        std::snprintf(label.data(), label.size(), "Slot label 0x%04X", static_cast<unsigned>(value) & 0xFFFF);
        text += label.data();
      } else {
        // Stays signed, so a temperature of -5 reads "-5".
        text += std::to_string(value);
      }
      // Skips the placeholder's letter; the loop's own step then moves past it.
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace lumivane::rdm

#include "platform/serial_ports.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace platform {

namespace {

constexpr std::array<std::string_view, 3> kSerialPrefixes = {"ttyS", "ttyUSB", "ttyACM"};
constexpr std::string_view kOnBoardUartPrefix = "ttyS";
// The UART type the kernel reports for a ttyS node with no port behind it (PORT_UNKNOWN).
constexpr int kNoUartType = 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number a small sysfs attribute file holds; nullopt when it cannot be read as one.
std::optional<int> ReadAttributeNumber(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::array<char, 32> text{};
  in.read(text.data(), text.size());
  const auto length = static_cast<std::size_t>(in.gcount());
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

// What the kernel says of a tty, without opening it (an open raises DTR and RTS and resets many USB
// boards): a device behind it, and for ttyS a UART of a known type.
bool HasSerialDevice(const std::filesystem::path& tty_entry, bool needs_uart) {
  std::error_code error;
  if (!std::filesystem::exists(tty_entry / "device", error)) return false;
  if (!needs_uart) return true;
  const std::optional<int> type = ReadAttributeNumber(tty_entry / "type");
  return type.has_value() && *type != kNoUartType;
}

}  // namespace

bool IsSerialPortName(std::string_view name) {
  for (const std::string_view prefix : kSerialPrefixes) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view number = name.substr(prefix.size());
    // "ttyS" is a prefix of nothing else in the table, so the first match decides.
    return !number.empty() && std::all_of(number.begin(), number.end(), IsDigit);
  }
  return false;
}

bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t a_end = i;
      std::size_t b_end = j;
      while (a_end < a.size() && IsDigit(a[a_end])) ++a_end;
      while (b_end < b.size() && IsDigit(b[b_end])) ++b_end;
      std::size_t a_start = i;
      std::size_t b_start = j;
      while (a_start + 1 < a_end && a[a_start] == '0') ++a_start;
      while (b_start + 1 < b_end && b[b_start] == '0') ++b_start;
      const std::string_view a_number = a.substr(a_start, a_end - a_start);
      const std::string_view b_number = b.substr(b_start, b_end - b_start);
      if (a_number.size() != b_number.size()) return a_number.size() < b_number.size();
      if (a_number != b_number) return a_number < b_number;
      i = a_end;
      j = b_end;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  return (a.size() - i) < (b.size() - j);
}

std::vector<std::string> ListSerialPorts() { return ListSerialPorts("/sys/class/tty", "/dev"); }

std::vector<std::string> ListSerialPorts(const std::filesystem::path& tty_class,
                                         const std::filesystem::path& devices) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(tty_class, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsSerialPortName(name)) continue;
    if (!HasSerialDevice(it->path(), name.starts_with(kOnBoardUartPrefix))) continue;
    std::error_code missing;
    if (!std::filesystem::exists(devices / name, missing)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back((devices / name).string());
  return paths;
}

}  // namespace platform

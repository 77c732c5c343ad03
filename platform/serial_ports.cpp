#include "platform/serial_ports.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/unique_fd.h"

namespace platform {

namespace {

constexpr std::string_view kDeviceDirectory = "/dev";
constexpr std::array<std::string_view, 3> kSerialPrefixes = {"ttyS", "ttyUSB", "ttyACM"};
constexpr std::string_view kOnBoardUartPrefix = "ttyS";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Non-blocking, so that a port waiting for carrier does not hold the listing up.
bool AnswersAsSerialDevice(const std::string& path, bool needs_uart) {
  const UniqueFd port(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!port.IsValid()) return false;
  termios settings{};
  if (::tcgetattr(port.Get(), &settings) != 0) return false;
  if (!needs_uart) return true;
  serial_struct info{};
  return ::ioctl(port.Get(), TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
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

std::vector<std::string> ListSerialPorts() {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(kDeviceDirectory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsSerialPortName(name)) continue;
    std::error_code status_error;
    if (!it->is_character_file(status_error)) continue;
    if (!AnswersAsSerialDevice(it->path().string(), name.starts_with(kOnBoardUartPrefix))) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(std::string(kDeviceDirectory) + "/" + name);
  return paths;
}

}  // namespace platform

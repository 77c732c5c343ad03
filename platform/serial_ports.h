// The serial ports present on this computer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Paths of the serial devices present ("/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyACM0"), found in the
// kernel's tty class without opening any port: entries with a name IsSerialPortName accepts, a device
// behind them and a node under /dev; for ttyS also a UART of a known type (the kernel creates ttyS
// entries for ports that have none). Sorted by NaturalLess; empty when none.
std::vector<std::string> ListSerialPorts();
// The same over a tty class folder and a device folder of the caller's choice.
std::vector<std::string> ListSerialPorts(const std::filesystem::path& tty_class,
                                         const std::filesystem::path& devices);

class SerialPortLister {
 public:
  virtual ~SerialPortLister() = default;
  virtual std::vector<std::string> List() = 0;
};

// ListSerialPorts.
class SystemSerialPortLister final : public SerialPortLister {
 public:
  std::vector<std::string> List() override { return ListSerialPorts(); }
};

// Test double: answers with the ports it was given.
class FixedSerialPortLister final : public SerialPortLister {
 public:
  explicit FixedSerialPortLister(std::vector<std::string> ports = {}) : ports_(std::move(ports)) {}
  std::vector<std::string> List() override { return ports_; }

 private:
  std::vector<std::string> ports_;
};

// "ttyS", "ttyUSB" or "ttyACM" followed by one or more digits, nothing else.
bool IsSerialPortName(std::string_view name);

// Text order in which runs of digits compare by their value: "ttyS2" before "ttyS10".
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace platform

// The serial ports present on this computer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Paths of the serial devices present ("/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyACM0"): character devices
// under /dev with a name IsSerialPortName accepts that open as terminals; for ttyS also one with a
// UART behind it (the kernel creates ttyS nodes for ports that have none). Sorted by NaturalLess;
// empty when none.
std::vector<std::string> ListSerialPorts();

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

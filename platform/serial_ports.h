// The serial ports present on this computer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Paths of the serial devices present ("/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyACM0"): character devices
// under /dev with a name IsSerialPortName accepts that open as terminals; for ttyS also one with a
// UART behind it (the kernel creates ttyS nodes for ports that have none). Sorted by NaturalLess;
// empty when none.
std::vector<std::string> ListSerialPorts();

// "ttyS", "ttyUSB" or "ttyACM" followed by one or more digits, nothing else.
bool IsSerialPortName(std::string_view name);

// Text order in which runs of digits compare by their value: "ttyS2" before "ttyS10".
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace platform

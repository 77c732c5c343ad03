// The program's command-line options, the same for the windowed program and the headless runner.
// Without any, the program is exactly the one a user starts from the desktop.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumivane {

struct ProgramOptions {
  // --service: shows the two firmware pages and the monitor's record button, for service work.
  bool service_mode = false;
  // --serial-port PATH (repeatable): ports to list beside those the system reports.
  std::vector<std::string> serial_ports;
};

struct ParsedCommandLine {
  ProgramOptions options;
  std::vector<std::string> arguments;  // what is not an option, in order
  std::optional<std::string> error;    // set when an option is unknown or lacks its value
};

// Reads the options from args (without the program name); "--" ends the options.
ParsedCommandLine ParseCommandLine(std::span<const char* const> args);

// One line for a usage message: "[--service] [--serial-port PATH]...".
inline constexpr const char* kOptionsUsage = "[--service] [--serial-port PATH]...";

}  // namespace lumivane

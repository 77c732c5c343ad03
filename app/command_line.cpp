/*
 * One pass sorts the arguments into options and plain arguments; the first bad option ends it,
 * keeping what was read before.
 */
#include "app/command_line.h"

#include <string_view>

namespace lumivane {

ParsedCommandLine ParseCommandLine(std::span<const char* const> args) {
  ParsedCommandLine parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A single dash marks no option, so "-x" lands among the arguments, as does a second "--".
    if (options_ended || !arg.starts_with("--")) {
      parsed.arguments.emplace_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--service") {
      parsed.options.service_mode = true;
    } else if (arg == "--serial-port") {
      // The ++i consumes the value whatever it looks like: "--serial-port --service" yields the
      // path "--service".
      const std::string_view path = i + 1 < args.size() ? std::string_view(args[++i]) : std::string_view();
      if (path.empty()) {
        parsed.error = "--serial-port needs a path";
        return parsed;
      }
      parsed.options.serial_ports.emplace_back(path);
    } else {
      parsed.error = "unknown option " + std::string(arg);
      return parsed;
    }
  }
  return parsed;
}

}  // namespace lumivane

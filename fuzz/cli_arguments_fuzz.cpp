// Any bytes as lumivane-cli's arguments (NUL bytes separate them): a command line is either refused with
// a line saying why, or read into values every command can send.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  std::size_t start = 0;
  while (start <= input.size() && args.size() < 64) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const lumivane::cli::ParsedArguments parsed = lumivane::cli::ParseArguments(args);
  if (!parsed.arguments) {
    if (parsed.error.empty()) std::abort();
    return 0;
  }
  const lumivane::cli::Arguments& a = *parsed.arguments;
  if (a.retries < 0 || a.retries > 100 || a.RdmTimeoutMs() < 1 || a.PollTimeoutMs() < 1) std::abort();
  if (a.command == lumivane::cli::CommandKind::SetUniverses) {
    if (a.universes.empty() || a.universes.size() > 4) std::abort();
    for (const int u : a.universes) {
      if (u < 0 || u > 32767 || (u & 0x7FF0) != (a.universes[0] & 0x7FF0)) std::abort();
    }
  }
  if (a.sub_device > 512 && a.sub_device != 0xFFFF) std::abort();
  if (a.universe && (*a.universe < 0 || *a.universe > 32767)) std::abort();
  return 0;
}

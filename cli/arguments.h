// The command line of lumivane-cli read into one plain struct: global options, the command and its own
// arguments, each checked here so that a command never starts on a value it cannot send.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumivane::cli {

enum class OutputFormat { Table, Json, Csv };

enum class CommandKind {
  Help,
  Nodes,
  Locate,
  SetIp,
  SetUniverses,
  RdmDiscover,
  RdmInfo,
  RdmGet,
  RdmSet,
  RdmIdentify,
};

enum class LedMode { Locate, Normal, Mute };  // locate on / off / mute

inline constexpr int kDefaultPollTimeoutMs = 3000;  // Art-Net 4 lets a node answer an ArtPoll this late
inline constexpr int kDefaultRdmTimeoutMs = 2000;
inline constexpr int kDefaultRetries = 2;
inline constexpr int kDefaultBindIndex = 1;

struct Arguments {
  // Global options.
  std::optional<std::uint32_t> interface_address;  // host order; none: the first interface up, not loopback
  std::optional<int> timeout_ms;                   // none: the command's default
  int retries = kDefaultRetries;
  OutputFormat format = OutputFormat::Table;

  CommandKind command = CommandKind::Help;

  // locate, set-ip, set-universes
  std::uint32_t node_address = 0;
  LedMode led = LedMode::Normal;
  bool dhcp = false;
  std::uint32_t ip = 0;
  std::uint32_t mask = 0;
  std::optional<std::uint32_t> gateway;
  int bind_index = kDefaultBindIndex;
  std::vector<int> universes;  // one to four Port-Addresses, sharing port 1's Net and Sub-Net

  // rdm
  std::optional<int> universe;  // discover: only this Port-Address; other rdm commands: where to look
  bool flush = false;
  std::uint64_t uid = 0;
  std::uint16_t pid = 0;
  std::vector<std::string> values;  // get: the optional data; set: the values
  std::uint16_t sub_device = 0;
  bool identify_on = false;

  // The timeout of the command's first wait: --timeout or its default.
  int PollTimeoutMs() const { return timeout_ms.value_or(kDefaultPollTimeoutMs); }
  int RdmTimeoutMs() const { return timeout_ms.value_or(kDefaultRdmTimeoutMs); }
};

struct ParsedArguments {
  std::optional<Arguments> arguments;  // nullopt: a usage error, said in `error`
  std::string error;
};

// args excludes the program name.
ParsedArguments ParseArguments(std::span<const std::string_view> args);

// The usage text --help prints (and, after the one-line error, a usage error's hint points to).
std::string UsageText();

}  // namespace lumivane::cli

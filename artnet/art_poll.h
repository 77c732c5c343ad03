// ArtPoll packed, and an ArtPollReply read back with every field of Art-Net 4: pure functions of fields
// and bytes. The windows and the command line add the log lines and the node table around them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumivane::artnet {

// ArtPollReply, Art-Net 4: 239 bytes; older nodes send fewer.
namespace poll_reply {
inline constexpr std::size_t kIpAddress = 10;  // 4 bytes, first octet first
inline constexpr std::size_t kPort = 14;       // low byte first
inline constexpr std::size_t kVersInfo = 16;   // high byte first
inline constexpr std::size_t kNetSwitch = 18;
inline constexpr std::size_t kSubSwitch = 19;
inline constexpr std::size_t kOem = 20;  // high byte first
inline constexpr std::size_t kUbeaVersion = 22;
inline constexpr std::size_t kStatus1 = 23;
inline constexpr std::size_t kEstaMan = 24;  // low byte first
inline constexpr std::size_t kShortName = 26;
inline constexpr std::size_t kShortNameBytes = 18;
inline constexpr std::size_t kLongName = 44;
inline constexpr std::size_t kLongNameBytes = 64;
inline constexpr std::size_t kNodeReport = 108;
inline constexpr std::size_t kNodeReportBytes = 64;
inline constexpr std::size_t kNumPorts = 172;  // high byte first
inline constexpr std::size_t kPortTypes = 174;
inline constexpr std::size_t kGoodInput = 178;
inline constexpr std::size_t kGoodOutputA = 182;
inline constexpr std::size_t kSwIn = 186;
inline constexpr std::size_t kSwOut = 190;
inline constexpr std::size_t kAcnPriority = 194;  // SwVideo before Art-Net 4
inline constexpr std::size_t kSwMacro = 195;
inline constexpr std::size_t kSwRemote = 196;
inline constexpr std::size_t kStyle = 200;
inline constexpr std::size_t kMac = 201;  // 6 bytes, most significant first
inline constexpr std::size_t kMacBytes = 6;
inline constexpr std::size_t kBindIp = 207;
inline constexpr std::size_t kBindIndex = 211;
inline constexpr std::size_t kStatus2 = 212;
inline constexpr std::size_t kGoodOutputB = 213;
inline constexpr std::size_t kStatus3 = 217;
inline constexpr std::size_t kDefaultResponder = 218;  // 6 bytes, most significant first
inline constexpr std::size_t kUser = 224;              // high byte first
inline constexpr std::size_t kRefreshRate = 226;       // high byte first
inline constexpr std::size_t kBytes = 239;
inline constexpr std::size_t kPorts = 4;
}  // namespace poll_reply

using PortBytes = std::array<std::uint8_t, poll_reply::kPorts>;

// An ArtPollReply as received. A field the datagram does not reach reads 0, as the windows' receive
// buffer shows it; `length` says how much came.
struct ArtPollReply {
  std::size_t length = 0;
  std::array<std::uint8_t, 4> ip{};
  std::uint16_t port = 0;
  std::uint16_t version = 0;  // the node's firmware
  std::uint8_t net_switch = 0;
  std::uint8_t sub_switch = 0;
  std::uint16_t oem = 0;
  std::uint8_t ubea_version = 0;
  std::uint8_t status1 = 0;
  std::uint16_t esta_manufacturer = 0;
  std::array<std::uint8_t, poll_reply::kShortNameBytes> short_name{};  // as sent; FieldText reads it
  std::array<std::uint8_t, poll_reply::kLongNameBytes> long_name{};
  std::array<std::uint8_t, poll_reply::kNodeReportBytes> node_report{};
  std::uint16_t num_ports = 0;
  PortBytes port_types{};
  PortBytes good_input{};
  PortBytes good_output_a{};
  PortBytes sw_in{};
  PortBytes sw_out{};
  std::uint8_t acn_priority = 0;  // SwVideo before Art-Net 4
  std::uint8_t sw_macro = 0;
  std::uint8_t sw_remote = 0;
  std::uint8_t style = 0;
  std::array<std::uint8_t, poll_reply::kMacBytes> mac{};
  std::array<std::uint8_t, 4> bind_ip{};
  std::uint8_t bind_index = 0;
  std::uint8_t status2 = 0;
  PortBytes good_output_b{};
  std::uint8_t status3 = 0;
  std::array<std::uint8_t, 6> default_responder{};  // the RDM UID of the node's default responder
  std::uint16_t user = 0;
  std::uint16_t refresh_rate = 0;
};

// Reads an ArtPollReply whose ID and OpCode the caller has recognised. Never refuses.
ArtPollReply ParseArtPollReply(std::span<const std::uint8_t> datagram);

// A text field up to its first zero byte, all of it when there is none; the bytes as sent.
std::string_view FieldText(std::span<const std::uint8_t> field);

// The 18-byte ArtPoll the node search broadcasts, written at the start of `out` (at least 18 bytes)
// after clearing them; returns 18.
std::size_t PackArtPoll(std::span<std::uint8_t> out);

}  // namespace lumivane::artnet

/*
 * Translates the packed status bytes of a node's reply into text and on/off flags. Single bits go
 * through constant tables that AddBits walks, while multi-bit fields index name arrays directly.
 * Nothing is kept between calls, so each result depends only on the bytes passed in.
 */
#include "artnet/poll_reply_flags.h"

#include <array>

namespace lumivane::artnet {

namespace {

// One table row, with bit 0 the least significant. The names are string literals, so the views
// copied into NamedFlag stay valid for the whole run.
struct Bit {
  std::string_view name;
  int bit;
};

// Appends one entry per table row whether the bit is set or not, so a list's length and order
// depend on the table and never on the byte. With kStatus1Bits, 0x02 gives ubea off, rdm on,
// rom_boot off.
template <std::size_t N>
void AddBits(std::vector<NamedFlag>& flags, std::uint8_t byte, const std::array<Bit, N>& bits) {
  for (const Bit& b : bits) flags.push_back({b.name, ((byte >> b.bit) & 1) != 0});
}

constexpr std::array<Bit, 3> kStatus1Bits{{{"ubea", 0}, {"rdm", 1}, {"rom_boot", 2}}};
constexpr std::array<Bit, 8> kStatus2Bits{{{"web_configuration", 0},
                                           {"dhcp", 1},
                                           {"dhcp_capable", 2},
                                           {"port_address_15bit", 3},
                                           {"sacn_switchable", 4},
                                           {"squawking", 5},
                                           {"output_style_switchable", 6},
                                           {"rdm_by_artcommand", 7}}};
// Listed from the high bit down, unlike the two tables above. Row order is output order, so
// rearranging rows changes what callers receive.
constexpr std::array<Bit, 6> kStatus3Bits{{{"failsafe_supported", 5},
                                           {"llrp", 4},
                                           {"port_direction_switchable", 3},
                                           {"rdmnet", 2},
                                           {"background_queue", 1},
                                           {"background_discovery_programmable", 0}}};
constexpr std::array<Bit, 6> kGoodInputBits{{{"data_received", 7},
                                             {"test_packets", 6},
                                             {"sip", 5},
                                             {"text", 4},
                                             {"disabled", 3},
                                             {"receive_errors", 2}}};
constexpr std::array<Bit, 8> kGoodOutputABits{{{"data_transmitted", 7},
                                               {"test_packets", 6},
                                               {"sip", 5},
                                               {"text", 4},
                                               {"merging", 3},
                                               {"short_detected", 2},
                                               {"merge_ltp", 1},
                                               {"sacn", 0}}};
constexpr std::array<Bit, 4> kGoodOutputBBits{{{"rdm_disabled", 7},
                                               {"output_continuous", 6},
                                               {"discovery_not_running", 5},
                                               {"background_discovery_disabled", 4}}};

// The position in this array and the next two is the two-bit field value, so each needs exactly
// four entries in this order.
constexpr std::array<std::string_view, 4> kIndicators{"unknown", "locate", "mute", "normal"};
constexpr std::array<std::string_view, 4> kAuthorities{"unknown", "front_panel", "network", "unused"};
constexpr std::array<std::string_view, 4> kFailsafe{"hold", "zero", "full", "scene"};
// Indexed by the protocol code, 0 to 6; PortProtocol handles larger codes.
constexpr std::array<std::string_view, 7> kProtocols{"dmx512", "midi",   "avab", "cmx",
                                                     "adb",    "artnet", "dali"};

constexpr std::uint8_t kOutputBit = 0x80;
constexpr std::uint8_t kInputBit = 0x40;
constexpr std::uint8_t kProtocolMask = 0x3F;

}  // namespace

// Status1 0xD2 gives indicators 3, "normal", authority 1, "front_panel", and rdm on. Status3 0x60
// gives failsafe 1, "zero", and failsafe_supported on.
NodeStatus DecodeNodeStatus(std::uint8_t status1, std::uint8_t status2, std::uint8_t status3) {
  NodeStatus s;
  // Shifting an 8-bit value down by 6 leaves 0 to 3, so no mask is needed here; the authority
  // field below has bits above it and needs one.
  s.indicators = kIndicators[status1 >> 6];
  s.port_address_authority = kAuthorities[(status1 >> 4) & 3];
  s.failsafe = kFailsafe[status3 >> 6];
  AddBits(s.flags, status1, kStatus1Bits);
  AddBits(s.flags, status2, kStatus2Bits);
  AddBits(s.flags, status3, kStatus3Bits);
  return s;
}

bool PortOutputs(std::uint8_t port_type) { return (port_type & kOutputBit) != 0; }
bool PortInputs(std::uint8_t port_type) { return (port_type & kInputBit) != 0; }

std::string_view PortDirection(std::uint8_t port_type) {
  // Tested first, since a port with both bits set would otherwise be reported as "output".
  if (PortOutputs(port_type) && PortInputs(port_type)) return "both";
  if (PortOutputs(port_type)) return "output";
  if (PortInputs(port_type)) return "input";
  return "none";
}

std::string_view PortProtocol(std::uint8_t port_type) {
  const std::size_t p = port_type & kProtocolMask;
  // The mask allows codes up to 63, so the bound check keeps 7 to 63 from reading past the table.
  // 0x85 has code 5, "artnet".
  return p < kProtocols.size() ? kProtocols[p] : "other";
}

// Bits 1 and 0 have no row in the table and are not reported.
std::vector<NamedFlag> GoodInputFlags(std::uint8_t good_input) {
  std::vector<NamedFlag> flags;
  AddBits(flags, good_input, kGoodInputBits);
  return flags;
}

// Gives twelve entries, the eight of A before the four of B; the low nibble of B is ignored.
std::vector<NamedFlag> GoodOutputFlags(std::uint8_t good_output_a, std::uint8_t good_output_b) {
  std::vector<NamedFlag> flags;
  AddBits(flags, good_output_a, kGoodOutputABits);
  AddBits(flags, good_output_b, kGoodOutputBBits);
  return flags;
}

}  // namespace lumivane::artnet

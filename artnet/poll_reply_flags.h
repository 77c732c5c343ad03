// The flag bytes of an ArtPollReply (Status1-3, PortTypes, GoodInput, GoodOutputA/B) decoded into the
// names Art-Net 4 gives them: for the command line's output and the windows' node details alike.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumivane::artnet {

struct NamedFlag {
  std::string_view name;
  bool on = false;
  bool operator==(const NamedFlag&) const = default;
};

struct NodeStatus {
  std::string_view indicators;              // Status1 7-6: unknown, locate, mute, normal
  std::string_view port_address_authority;  // Status1 5-4: unknown, front_panel, network, unused
  std::string_view failsafe;                // Status3 7-6: hold, zero, full, scene
  std::vector<NamedFlag> flags;             // the single bits, in the order of the bytes
};

NodeStatus DecodeNodeStatus(std::uint8_t status1, std::uint8_t status2, std::uint8_t status3);

// PortTypes bits 7 (output) and 6 (input): "output", "input", "both", "none".
std::string_view PortDirection(std::uint8_t port_type);
// PortTypes bits 5-0: "dmx512", "midi", "avab", "cmx", "adb", "artnet", "dali", "other".
std::string_view PortProtocol(std::uint8_t port_type);
bool PortOutputs(std::uint8_t port_type);
bool PortInputs(std::uint8_t port_type);

std::vector<NamedFlag> GoodInputFlags(std::uint8_t good_input);
std::vector<NamedFlag> GoodOutputFlags(std::uint8_t good_output_a, std::uint8_t good_output_b);

}  // namespace lumivane::artnet

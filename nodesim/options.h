// The command line of lumivane-nodesim.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodesim/artnet_layout.h"
#include "nodesim/dmx_source.h"
#include "nodesim/fault.h"
#include "nodesim/ipv4_address.h"
#include "nodesim/rdm_fixture.h"

namespace nodesim {

struct FaultAssignment {
  unsigned node;  // 1..node_count
  Fault fault;
};

struct NodeFixtureCount {
  unsigned node;  // 1..node_count
  unsigned count;
};

struct OutputShort {
  unsigned node;     // 1..node_count
  std::size_t port;  // 0..3, output A..D
};

struct FixtureFaultAssignment {
  unsigned fixture;  // 1.., counted over the nodes in order
  FixtureFault fault;
};

// Universes first..last, both included.
struct UniverseRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
};

enum class Verbosity { kQuiet, kNormal, kVerbose };

struct Options {
  unsigned node_count = 4;
  Ipv4Address first_ip{127, 0, 0, 2};
  std::optional<Ipv4Address> netmask;  // none: 255.0.0.0 for 127.x, else 255.255.255.0
  std::optional<Ipv4Address> gateway;  // none: the first address of the subnet
  std::string name_prefix = "LUMIVANE sim";
  std::uint8_t net = 0;
  std::uint8_t sub_net = 0;
  std::uint8_t first_universe = 0;
  std::vector<std::uint8_t> mac_prefix = {0x02, 0x4C, 0x56, 0x53};
  std::vector<FaultAssignment> faults;
  unsigned reply_delay_max_ms = 5;
  unsigned late_ms = 300;
  std::size_t truncate_to = 120;
  bool limited_broadcast = false;

  std::optional<UniverseRange> dmx_send;
  unsigned dmx_rate_hz = 25;
  unsigned dmx_node = 1;     // the first node that sends
  unsigned dmx_senders = 1;  // nodes dmx_node, dmx_node + 1, ... share the universes in blocks
  std::size_t dmx_length = artnet::dmx::kMaxSlots;
  std::optional<Ipv4Address> dmx_to;  // none: the directed broadcast of the sending node
  DmxPattern dmx_pattern = DmxPattern::kMoving;
  std::uint64_t dmx_frames = 0;  // per universe; 0: until stopped

  bool dmx_every_frame = false;
  unsigned dmx_summary_frames = 250;

  // RDM fixtures on one output of each node.
  unsigned fixtures_per_node = 0;
  std::vector<NodeFixtureCount> node_fixtures;  // overrides fixtures_per_node
  std::size_t fixture_port = 0;                 // 0..3, output A..D
  std::vector<std::uint16_t> personalities = {12, 16, 4};
  std::vector<FixtureFaultAssignment> fixture_faults;
  unsigned rdm_late_ms = 100;
  bool tod_trailer = true;  // false: ArtTodData as any standard node sends it
  std::vector<OutputShort> output_shorts;
  bool serial = false;  // one serial device on a pseudo-terminal instead of the nodes

  Verbosity verbosity = Verbosity::kNormal;
  std::optional<std::uint32_t> seed;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

// `args` without the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> args);

std::string HelpText();

}  // namespace nodesim

/*
 * Lays out the simulated nodes: consecutive addresses from the first one, with names, MACs and
 * universes derived from each node's number. Node settings come first, then the faults, output
 * shorts and DMX senders are checked against the node count, and the fixtures are built last. The
 * first problem sets the error and returns at once, possibly with some nodes already added, so a
 * caller must look at the error before using the rest.
 */
#include "nodesim/node_roster.h"

#include <algorithm>

#include "nodesim/fixture_roster.h"
#include "nodesim/mac_address.h"

namespace nodesim {
namespace {

// Art-Net's short name field has 18 bytes, one of them for the terminating null.
constexpr std::size_t kShortNameLength = 17;
constexpr Ipv4Address kLoopbackHost{127, 0, 0, 1};

}  // namespace

// Loopback gets the whole 127 block, other networks 256 addresses.
Ipv4Address DefaultNetmask(Ipv4Address first_ip) {
  return (first_ip.Value() >> 24) == 127 ? Ipv4Address(255, 0, 0, 0) : Ipv4Address(255, 255, 255, 0);
}

Roster BuildRoster(const Options& options) {
  Roster roster;
  const Ipv4Address mask = options.netmask.value_or(DefaultNetmask(options.first_ip));
  const Ipv4Address network = NetworkAddress(options.first_ip, mask);
  const Ipv4Address broadcast = DirectedBroadcast(options.first_ip, mask);
  const Ipv4Address gateway = options.gateway.value_or(Ipv4Address(network.Value() + 1));

  for (unsigned number = 1; number <= options.node_count; ++number) {
    const std::uint64_t value = std::uint64_t{options.first_ip.Value()} + number - 1;
    const Ipv4Address ip(static_cast<std::uint32_t>(value));
    const std::string which = "node " + std::to_string(number);
    if (value > UINT32_MAX || NetworkAddress(ip, mask) != network || ip == broadcast) {
      roster.error = which + " would be at the broadcast address or outside " + network.ToString() + "/" +
                     mask.ToString() + "; use fewer nodes or a lower --first-ip";
      return roster;
    }
    if (ip == network || !ip.IsUnicast()) {
      roster.error = which + " at " + ip.ToString() + " cannot own that address";
      return roster;
    }
    // The controller on loopback owns 127.0.0.1:6454 through its 0.0.0.0 socket; a node bound there
    // would take the replies meant for it.
    if (ip == kLoopbackHost) {
      roster.error = which + " at 127.0.0.1 would take the controller's traffic; start at 127.0.0.2";
      return roster;
    }
    NodeSettings settings;
    settings.ip = ip;
    settings.mask = mask;
    settings.gateway = gateway;
    settings.mac = MakeNodeMac(options.mac_prefix, number);
    settings.long_name = options.name_prefix + " " + std::to_string(number);
    // A prefix of 16 characters or more pushes the number out of the short name, so those nodes
    // share one.
    settings.short_name = settings.long_name.substr(0, kShortNameLength);
    settings.net = options.net;
    settings.sub_net = options.sub_net;
    for (std::size_t port = 0; port < settings.universe.size(); ++port) {
      // Stays within 0 to 15: a first universe of 14 gives 14, 15, then 0.
      settings.universe[port] = static_cast<std::uint8_t>((options.first_universe + port) & 0x0F);
    }
    roster.nodes.push_back(settings);
    roster.faults.push_back(Fault::kNone);
  }
  for (const FaultAssignment& assigned : options.faults) {
    if (assigned.node > options.node_count) {
      roster.error =
          "--fault names node " + std::to_string(assigned.node) + " of " + std::to_string(options.node_count);
      return roster;
    }
    roster.faults[assigned.node - 1] = assigned.fault;
  }
  // Only the node numbers are checked here; the shorts are not copied into the roster.
  for (const OutputShort& short_circuit : options.output_shorts) {
    if (short_circuit.node > options.node_count) {
      roster.error = "--dmx-short names node " + std::to_string(short_circuit.node) + " of " +
                     std::to_string(options.node_count);
      return roster;
    }
  }
  // Tests the last sender: starting at node 3 with 4 senders needs node 6.
  if (options.dmx_send && options.dmx_node + options.dmx_senders - 1 > options.node_count) {
    roster.error = "--dmx-node and --dmx-senders name node " +
                   std::to_string(options.dmx_node + options.dmx_senders - 1) + " of " +
                   std::to_string(options.node_count);
    return roster;
  }
  FixtureRoster fixtures = BuildFixtureRoster(options);
  if (!fixtures.error.empty()) {
    roster.error = fixtures.error;
    return roster;
  }
  roster.fixtures = std::move(fixtures.per_node);
  roster.broadcast_addresses.push_back(broadcast);
  if (options.limited_broadcast && broadcast != kLimitedBroadcast) {
    roster.broadcast_addresses.push_back(kLimitedBroadcast);
  }
  return roster;
}

}  // namespace nodesim

// The simulator's command line and the nodes it sets up from it.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "nodesim/node_roster.h"
#include "nodesim/options.h"

namespace nodesim_test {
namespace {

using nodesim::Fault;
using nodesim::Ipv4Address;

// Takes command lines through two stages: ParseOptions() turns the words into options, and
// BuildRoster() turns those into node settings, faults and broadcast addresses. Both report
// failure as text in error, where an empty string means success. Mistakes visible in the words
// alone fail in the first stage; those that depend on the resulting addresses or the number of
// nodes parse cleanly and fail in the second.
nodesim::ParsedOptions Parse(std::vector<std::string_view> args) { return nodesim::ParseOptions(args); }

TEST(NodesimOptions, DefaultsGiveFourLoopbackNodesAfterTheControllersAddress) {
  const nodesim::ParsedOptions parsed = Parse({});
  ASSERT_EQ(parsed.error, "");
  const nodesim::Roster roster = nodesim::BuildRoster(parsed.options);
  ASSERT_EQ(roster.error, "");
  ASSERT_EQ(roster.nodes.size(), 4u);
  EXPECT_EQ(roster.nodes[0].ip, Ipv4Address(127, 0, 0, 2));
  EXPECT_EQ(roster.nodes[3].ip, Ipv4Address(127, 0, 0, 5));
  EXPECT_EQ(roster.nodes[3].mask, Ipv4Address(255, 0, 0, 0));
  // Four nodes share one subnet, so its broadcast address is listed once.
  EXPECT_EQ(roster.broadcast_addresses, std::vector<Ipv4Address>{Ipv4Address(127, 255, 255, 255)});
  EXPECT_EQ(roster.nodes[3].long_name, "LUMIVANE sim 4");
  // The default prefix fills four bytes and the node number, 4, goes into the rest.
  EXPECT_EQ(roster.nodes[3].mac, (nodesim::MacAddress{0x02, 0x4C, 0x56, 0x53, 0x00, 0x04}));
  EXPECT_EQ(roster.nodes[3].universe, (std::array<std::uint8_t, 4>{0, 1, 2, 3}));
}

TEST(NodesimOptions, EveryOptionReachesTheNodes) {
  // A value may follow its option as the next word or be joined with "=", and --fault may be
  // repeated for different nodes.
  const nodesim::ParsedOptions parsed =
      Parse({"--nodes", "3", "--first-ip=192.0.2.11", "--name-prefix", "Rig", "--net", "2", "--subnet=3",
             "--first-universe", "14", "--mac-prefix", "0A:0B", "--fault", "3=truncated", "--fault", "1=late",
             "--gateway", "192.0.2.254"});
  ASSERT_EQ(parsed.error, "");
  const nodesim::Roster roster = nodesim::BuildRoster(parsed.options);
  ASSERT_EQ(roster.error, "");
  ASSERT_EQ(roster.nodes.size(), 3u);
  const nodesim::NodeSettings& third = roster.nodes[2];
  EXPECT_EQ(third.ip, Ipv4Address(192, 0, 2, 13));
  EXPECT_EQ(third.mask, Ipv4Address(255, 255, 255, 0));
  EXPECT_EQ(third.gateway, Ipv4Address(192, 0, 2, 254));
  EXPECT_EQ(third.long_name, "Rig 3");
  EXPECT_EQ(third.net, 2);
  EXPECT_EQ(third.sub_net, 3);
  EXPECT_EQ(third.universe, (std::array<std::uint8_t, 4>{14, 15, 0, 1}));  // round within the Sub-Net
  // Net 2, Sub-Net 3 and universe 1 pack into 0x200 + 0x30 + 0x1.
  EXPECT_EQ(third.PortAddress(3), 0x231);
  EXPECT_EQ(third.mac, (nodesim::MacAddress{0x0A, 0x0B, 0x00, 0x00, 0x00, 0x03}));
  // Faults are stored by node number minus one, not in command-line order; node 2, which is not
  // named, gets kNone.
  EXPECT_EQ(roster.faults, (std::vector<Fault>{Fault::kLate, Fault::kNone, Fault::kTruncated}));
  EXPECT_EQ(roster.broadcast_addresses, std::vector<Ipv4Address>{Ipv4Address(192, 0, 2, 255)});
}

TEST(NodesimOptions, ShortNameIsTheLongNameCutToSeventeenCharacters) {
  const nodesim::ParsedOptions parsed = Parse({"--name-prefix", "A rather long prefix"});
  const nodesim::Roster roster = nodesim::BuildRoster(parsed.options);
  ASSERT_EQ(roster.error, "");
  // The cut drops the node number as well, so nodes with a prefix this long share a short name.
  // Seventeen characters leave room for a closing zero in the 18-byte ShortName field.
  EXPECT_EQ(roster.nodes[0].short_name, "A rather long pre");
}

TEST(NodesimOptions, CommandLineMistakesAreRefused) {
  // Several rows sit just past a limit: Net ends at 127 and Sub-Net at 15. A full ArtPollReply has
  // 239 bytes, so cutting to 239 would cut nothing. Node 2 cannot have two faults.
  const std::vector<std::vector<std::string_view>> mistakes = {
      {"--nodes", "0"},
      {"--nodes", "257"},
      {"--nodes"},
      {"--first-ip", "127.0.0"},
      {"--fault", "3"},
      {"--fault", "3=slow"},
      {"--fault", "2=silent", "--fault", "2=late"},
      {"--net", "128"},
      {"--subnet", "16"},
      {"--mac-prefix", "01:02:03:04:05"},
      {"--truncate-to", "239"},
      {"--quiet=yes"},
      {"--colour"},
  };
  for (const auto& args : mistakes) {
    // Some rows hold a single word, so the second is printed only if present.
    EXPECT_NE(Parse(args).error, "") << args.front() << (args.size() > 1 ? " " + std::string(args[1]) : "");
  }
}

TEST(NodesimOptions, NodesThatCannotHaveTheirAddressesAreRefused) {
  const std::vector<std::vector<std::string_view>> impossible = {
      {"--first-ip", "127.0.0.1"},                    // the controller's loopback address
      {"--first-ip", "192.0.2.250", "--nodes", "6"},  // node 6 would be the broadcast address
      {"--first-ip", "192.0.2.0"},                    // the network address
      {"--first-ip", "224.0.0.5"},                    // multicast
      {"--nodes", "3", "--fault", "4=silent"},        // no node 4
      {"--nodes", "2", "--dmx-send", "1", "--dmx-node", "3"},
  };
  for (const auto& args : impossible) {
    const nodesim::ParsedOptions parsed = Parse(args);
    // These lines must parse, so that the error checked next comes from BuildRoster().
    ASSERT_EQ(parsed.error, "");
    EXPECT_NE(nodesim::BuildRoster(parsed.options).error, "") << args[0] << " " << args[1];
  }
}

TEST(NodesimOptions, LimitedBroadcastIsListenedToOnlyWhenAsked) {
  const nodesim::Roster roster = nodesim::BuildRoster(Parse({"--limited-broadcast"}).options);
  // The limited broadcast address is added after the subnet's own, and the vector comparison fixes
  // that order.
  EXPECT_EQ(roster.broadcast_addresses,
            (std::vector<Ipv4Address>{Ipv4Address(127, 255, 255, 255), Ipv4Address(255, 255, 255, 255)}));
}

TEST(NodesimOptions, AddressTextMustBeFourDecimalParts) {
  EXPECT_EQ(Ipv4Address::Parse("192.0.2.1"), Ipv4Address(192, 0, 2, 1));
  // A leading zero does not mean octal: 010 is 10, not 8. Three digits is the limit, so 0004 below
  // is refused.
  EXPECT_EQ(Ipv4Address::Parse("192.0.2.010"), Ipv4Address(192, 0, 2, 10));
  for (const char* text :
       {"", "192.0.2", "192.0.2.256", "192.0.2.1.", "192..2.1", " 192.0.2.1", "192.0.2.1x", "1.2.3.0004"}) {
    EXPECT_EQ(Ipv4Address::Parse(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace nodesim_test

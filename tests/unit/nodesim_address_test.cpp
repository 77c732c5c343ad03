// ArtAddress: what each switch byte does to Net, Sub-Net and the output universes, and the names.
#include <gtest/gtest.h>

#include "nodesim/sim_node.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::Fault;
using nodesim::SimNode;

SimNode MakeNode(Fault fault = Fault::kNone) { return SimNode(2, NodeTwo(), fault, {}, {}, 1); }

// NetSwitch, SubSwitch and SwOut as the node reports them at 18, 19 and 190..193.
Bytes ReportedSwitches(const Bytes& reply) {
  // With at(), a reply shorter than 194 bytes throws here instead of being read past its end.
  return {reply.at(18), reply.at(19), reply.at(190), reply.at(191), reply.at(192), reply.at(193)};
}

struct SwitchCase {
  const char* what;
  bool program_first;  // first bring the node to Net 5, Sub-Net 6, universes 7, 8, 9, 10
  std::uint8_t net_switch;
  std::uint8_t sub_switch;
  Bytes sw_out;
  Bytes reported;  // Net, Sub-Net, SwOut A..D in the answer
};

// Each switch byte is judged on its own: bit 7 programs the low bits, 0 goes back to the start
// value, anything else leaves the value alone. In "one byte of each kind" the node stands at 5, 6,
// 7, 8, 9, 10: 0x7F keeps Net 5, 0x00 takes Sub-Net back to 2, 0x8C gives output B 12, 0x00 takes
// C back to 5, and A and D stay at 7 and 10. 0x80 is no reset: it programs the value 0.
TEST(NodesimAddress, SwitchBytesProgramLeaveOrReset) {
  // NodeTwo starts (and resets to) Net 1, Sub-Net 2, universes 3, 4, 5, 15.
  const SwitchCase cases[] = {
      {"0x7F leaves everything",
       false,
       0x7F,
       0x7F,
       {0x7F, 0x7F, 0x7F, 0x7F},
       {0x01, 0x02, 0x03, 0x04, 0x05, 0x0F}},
      {"bit 7 programs the low bits",
       false,
       0x85,
       0x86,
       {0x87, 0x88, 0x89, 0x8A},
       {0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}},
      {"Net keeps 7 bits, the others 4",
       false,
       0xFF,
       0xFF,
       {0xFF, 0xF0, 0x9E, 0x80},
       {0x7F, 0x0F, 0x0F, 0x00, 0x0E, 0x00}},
      {"0 resets to the start values",
       true,
       0x00,
       0x00,
       {0x00, 0x00, 0x00, 0x00},
       {0x01, 0x02, 0x03, 0x04, 0x05, 0x0F}},
      {"0x7F after programming keeps the programmed values",
       true,
       0x7F,
       0x7F,
       {0x7F, 0x7F, 0x7F, 0x7F},
       {0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}},
      {"one byte of each kind",
       true,
       0x7F,
       0x00,
       {0x7F, 0x8C, 0x00, 0x7F},
       {0x05, 0x02, 0x07, 0x0C, 0x05, 0x0A}},
      {"values without bit 7 other than 0 change nothing",
       true,
       0x05,
       0x7E,
       {0x01, 0x10, 0x40, 0x7E},
       {0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.what);
    SimNode node = MakeNode();
    // On a fresh node a reset and "leave as it is" both report the start values; programming other
    // values first is what tells them apart.
    if (c.program_first) node.Handle({ArtAddress(0x85, 0x86, {0x87, 0x88, 0x89, 0x8A}), kController, false});
    const nodesim::Reaction reaction =
        node.Handle({ArtAddress(c.net_switch, c.sub_switch, c.sw_out), kController, false});
    // This must stop the test on failure, because the lines below index sends[0].
    ASSERT_EQ(reaction.sends.size(), 1u);
    EXPECT_EQ(reaction.sends[0].to, kController);
    ASSERT_EQ(reaction.sends[0].bytes.size(), 239u);
    EXPECT_TRUE(SameBytes(ReportedSwitches(reaction.sends[0].bytes), c.reported));
    // The next poll sees the same values.
    const nodesim::Reaction poll = node.Handle({kArtPoll, kController, true});
    // The poll's answer shows that the node stored the values and did not just echo them in its
    // reply to ArtAddress.
    ASSERT_EQ(poll.sends.size(), 1u);
    EXPECT_TRUE(SameBytes(ReportedSwitches(poll.sends[0].bytes), c.reported));
  }
}

// A universe number is Net * 256 + Sub-Net * 16 + SwOut, so output A becomes 1 * 256 + 2 * 16 + 3
// = 291 and output D, from 0x8F, 256 + 32 + 15 = 303. Starting from Net 0 and Sub-Net 0 makes all
// four outputs change, and the packet's own line comes before theirs.
TEST(NodesimAddress, PrintsEachOutputWhosePortAddressChanged) {
  SimNode node = SimNode(
      2,
      [] {
        nodesim::NodeSettings settings = NodeTwo();
        settings.net = 0;
        settings.sub_net = 0;
        settings.universe = {0, 1, 2, 3};
        return settings;
      }(),
      Fault::kNone, {}, {}, 1);
  const nodesim::Reaction reaction =
      node.Handle({ArtAddress(0x81, 0x82, {0x83, 0x84, 0x85, 0x8F}), kController, false});
  std::vector<std::string> lines;
  for (const nodesim::LogLine& line : reaction.lines) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "node 2 192.0.2.12: ArtAddress from 192.0.2.1 -> ArtPollReply",
                       "node 2: universe A 0 -> 291",
                       "node 2: universe B 1 -> 292",
                       "node 2: universe C 2 -> 293",
                       "node 2: universe D 3 -> 303",
                   }));
}

TEST(NodesimAddress, NamesChangeOnlyWhenTheFieldHasText) {
  SimNode node = MakeNode();
  nodesim::Reaction reaction =
      node.Handle({ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}, "Truss", "Truss over the stage"),
                   kController, false});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_TRUE(SameBytes(std::span(reaction.sends[0].bytes).subspan(26, 18), Text("Truss", 18)));
  EXPECT_TRUE(
      SameBytes(std::span(reaction.sends[0].bytes).subspan(44, 64), Text("Truss over the stage", 64)));

  // The same node gets a second packet without names. It has to be the same one, since only a node
  // already renamed can show that the earlier names survive.
  reaction = node.Handle({ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}), kController, false});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_TRUE(SameBytes(std::span(reaction.sends[0].bytes).subspan(26, 18), Text("Truss", 18)));
  EXPECT_TRUE(
      SameBytes(std::span(reaction.sends[0].bytes).subspan(44, 64), Text("Truss over the stage", 64)));
}

// The 64 characters fill the field with no zero at its end. The answer carries 63 of them, and its
// last byte, at offset 44 + 63 = 107, is the zero.
TEST(NodesimAddress, AFullLongNameFieldIsCutToLeaveItsTerminator) {
  SimNode node = MakeNode();
  const std::string full(64, 'x');
  const nodesim::Reaction reaction =
      node.Handle({ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}, "", full), kController, false});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_TRUE(SameBytes(std::span(reaction.sends[0].bytes).subspan(44, 64), Text(std::string(63, 'x'), 64)));
}

TEST(NodesimAddress, ShortPacketOrAnotherBindIndexChangesNothingAndGetsNoAnswer) {
  const Bytes full = ArtAddress(0x85, 0x86, {0x87, 0x88, 0x89, 0x8A});
  // The first 106 bytes still hold all the switch bytes, so only the length check keeps the node
  // from programming them.
  const Bytes short_packet(full.begin(), full.begin() + 106);  // ends before Command
  const Bytes bound_page = ArtAddress(0x85, 0x86, {0x87, 0x88, 0x89, 0x8A}, "", "", 2);
  for (const Bytes* packet : {&short_packet, &bound_page}) {
    SimNode node = MakeNode();
    EXPECT_TRUE(node.Handle({*packet, kController, false}).sends.empty());
    // Comparing the whole settings also catches a packet that was applied in part before being
    // dropped.
    EXPECT_EQ(node.Settings(), NodeTwo());
  }
}

// The last field of the input marks a broadcast. The node answers as it does to a unicast packet,
// and the line differs only by "(broadcast)".
TEST(NodesimAddress, ArtAddressByBroadcastIsMarkedInItsLine) {
  SimNode node = MakeNode();
  const nodesim::Reaction reaction =
      node.Handle({ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}), kController, true});
  ASSERT_FALSE(reaction.lines.empty());
  EXPECT_EQ(reaction.lines[0].text,
            "node 2 192.0.2.12: ArtAddress from 192.0.2.1 (broadcast) -> ArtPollReply");
}

}  // namespace
}  // namespace nodesim_test

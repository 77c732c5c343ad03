// What a simulated node says about itself in ArtPollReply: the indicator state that ArtAddress's LED
// commands set (Status1 bits 7-6), RDM capability, port status and the node report.
#include <gtest/gtest.h>

#include <vector>

#include "nodesim/node_roster.h"
#include "nodesim/rdm_fixture.h"
#include "nodesim/sim_node.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::SimNode;

// ArtAddress as an LED command is sent: every setting "no change", names empty, priority 255.
Bytes LedCommand(std::uint8_t command) {
  return Cat({
      kArtNetId,                 // ID
      {0x00, 0x60},              // OpCode 0x6000
      {0x00, 0x0E},              // ProtVer 14
      {0x7F},                    // NetSwitch: no change
      {0x01},                    // BindIndex
      Zeros(18),                 // ShortName: empty, no change
      Zeros(64),                 // LongName: empty, no change
      {0x7F, 0x7F, 0x7F, 0x7F},  // SwIn: no change
      {0x7F, 0x7F, 0x7F, 0x7F},  // SwOut: no change
      {0x7F},                    // SubSwitch: no change
      {0xFF},                    // AcnPriority: no change
      {command},                 // Command
      {0x00},                    // spare
  });
}

struct LedCase {
  std::uint8_t command;
  std::uint8_t status1;  // of the reply, with "set by network" (0x20)
  const char* change;    // empty: none
};

TEST(NodesimNodeStatus, LedCommandsShowInStatus1OfTheNextReplyAndChangeNothingElse) {
  const LedCase cases[] = {
      {0x04, 0x60, "node 2: indicators normal -> locate"},
      {0x03, 0xA0, "node 2: indicators normal -> mute"},
      {0x02, 0xE0, ""},
  };
  for (const LedCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    SimNode node(2, NodeTwo(), nodesim::Fault::kNone, {}, {}, 1);
    const nodesim::Reaction reaction = node.Handle({LedCommand(c.command), kController, false});
    ASSERT_EQ(reaction.sends.size(), 1u);
    EXPECT_EQ(reaction.sends[0].bytes[23], c.status1);
    EXPECT_EQ(node.Settings(), NodeTwo());
    std::vector<std::string> changes;
    for (const nodesim::LogLine& line : reaction.lines) {
      if (line.kind == nodesim::LineKind::kChange) changes.push_back(line.text);
    }
    EXPECT_EQ(changes, std::string_view(c.change).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.change});
    // The state holds for later polls, until another LED command.
    EXPECT_EQ(node.Handle({kArtPoll, kController, true}).sends[0].bytes[23], c.status1);
  }
  SimNode node(2, NodeTwo(), nodesim::Fault::kNone, {}, {}, 1);
  node.Handle({LedCommand(0x04), kController, false});
  EXPECT_EQ(node.Handle({LedCommand(0x02), kController, false}).sends[0].bytes[23], 0xE0);
}

TEST(NodesimNodeStatus, OtherAddressCommandsAreReportedAndLeaveTheIndicators) {
  SimNode node(2, NodeTwo(), nodesim::Fault::kNone, {}, {}, 1);
  node.Handle({LedCommand(0x04), kController, false});
  const nodesim::Reaction reaction = node.Handle({LedCommand(0x05), kController, false});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_EQ(reaction.sends[0].bytes[23], 0x60);
  EXPECT_NE(reaction.lines[0].text.find("(command 0x05 not supported)"), std::string::npos);
}

TEST(NodesimNodeStatus, NodeWithFixturesAndAShortedOutputSaysSoInItsReply) {
  SimNode node(2, NodeTwo(), nodesim::Fault::kNone, {}, {}, 1);
  nodesim::FixtureSettings fixture;
  fixture.uid = 0x4C5600020001;
  fixture.personalities = {{12, "12 channel mode"}};
  node.AttachFixtures(0, {nodesim::RdmFixture(fixture, nodesim::FixtureFault::kNone, 100)});
  node.SetOutputShort(1);
  const nodesim::Reaction reaction = node.Handle({LedCommand(0x04), kController, false});
  ASSERT_EQ(reaction.sends.size(), 1u);
  const Bytes expected = Cat({
      kArtNetId,                                            // ID
      {0x00, 0x21},                                         // OpCode 0x2100, low byte first
      {192, 0, 2, 12},                                      // IP address
      {0x36, 0x19},                                         // Port 6454, low byte first
      {0x01, 0x00},                                         // VersInfo 1.0
      {0x01},                                               // NetSwitch
      {0x02},                                               // SubSwitch
      {0x00, 0xFF},                                         // Oem: unknown
      {0x00},                                               // UbeaVersion
      {0x62},                                               // Status1: locate, set by network, RDM capable
      {0xF0, 0x7F},                                         // ESTA code 0x7FF0 (prototype), low byte first
      Text("Stage left", 18),                               // ShortName
      Text("LUMIVANE sim 2", 64),                           // LongName
      Text("#000D [0001] DMX output short on port B", 64),  // NodeReport: RcDmxShort, first reply
      {0x00, 0x04},                                         // NumPorts
      {0x80, 0x80, 0x80, 0x80},                             // PortTypes: DMX512 outputs
      {0x00, 0x00, 0x00, 0x00},                             // GoodInput
      {0x00, 0x04, 0x00, 0x00},                             // GoodOutputA: B shorted, no data yet
      {0x00, 0x00, 0x00, 0x00},                             // SwIn
      {0x03, 0x04, 0x05, 0x0F},                             // SwOut
      {0x64},                                               // AcnPriority 100
      {0x00},                                               // SwMacro
      {0x00},                                               // SwRemote
      {0x00, 0x00, 0x00},                                   // Spare
      {0x00},                                               // Style: StNode
      {0x02, 0x4C, 0x56, 0x53, 0x00, 0x02},                 // MAC
      {192, 0, 2, 12},                                      // BindIp
      {0x01},                                               // BindIndex
      {0x0C},                                               // Status2: 15-bit Port-Address, DHCP capable
      {0x40, 0x40, 0x40, 0x40},                             // GoodOutputB: RDM enabled, continuous output
      {0x00},                                               // Status3
      Zeros(6),                                             // DefaultRespUID
      Zeros(15),                                            // User, RefreshRate, Filler
  });
  EXPECT_TRUE(SameBytes(reaction.sends[0].bytes, expected));
}

TEST(NodesimNodeStatus, NodeReportNamesTheLastNameProgrammed) {
  SimNode node(2, NodeTwo(), nodesim::Fault::kNone, {}, {}, 1);
  const auto report_after = [&](const Bytes& request) {
    const Bytes reply = node.Handle({request, kController, false}).sends.at(0).bytes;
    return std::string(reinterpret_cast<const char*>(reply.data() + 108));
  };
  EXPECT_EQ(report_after(kArtPoll), "#0001 [0001] Power On Tests successful");
  EXPECT_EQ(report_after(ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}, "Truss")),
            "#0006 [0002] Short name programmed");
  EXPECT_EQ(report_after(ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}, "", "Truss left")),
            "#0007 [0003] Long name programmed");
}

TEST(NodesimNodeStatus, ShortedOutputOfANodeTheRunDoesNotHaveIsRefused) {
  const std::vector<std::string_view> args = {"--nodes", "2", "--dmx-short", "3=A"};
  const nodesim::ParsedOptions parsed = nodesim::ParseOptions(args);
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(nodesim::BuildRoster(parsed.options).error, "--dmx-short names node 3 of 2");
}

}  // namespace
}  // namespace nodesim_test

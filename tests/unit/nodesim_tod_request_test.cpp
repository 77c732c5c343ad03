// ArtTodRequest answered by a simulated node as any Art-Net 4 node answers it: the tables of every
// output it names, in as many ArtTodData as they take, with or without this product's trailer.
#include <gtest/gtest.h>

#include <vector>

#include "nodesim/options.h"
#include "nodesim/rdm_fixture.h"
#include "nodesim/sim_node.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::FixtureFault;
using nodesim::RdmFixture;
using nodesim::SimNode;

// ArtTodRequest for Net 1 with the given Sub-Net/Universe bytes; AdCount may say more than are carried.
Bytes TodRequest(Bytes addresses, std::uint8_t ad_count, std::uint8_t command = 0x00) {
  return Cat({
      kArtNetId,     // ID
      {0x00, 0x80},  // OpCode 0x8000, low byte first
      {0x00, 0x0E},  // ProtVer 14
      {0x00, 0x00},  // Filler1, Filler2
      Zeros(7),      // Spare1..7
      {0x01},        // Net
      {command},     // Command: TodFull
      {ad_count},    // AdCount
      addresses,     // Address[]
  });
}

// NodeTwo (outputs on 0x123, 0x124, 0x125, 0x12F) with `count` fixtures 4C56:0002jjjj on output A.
SimNode NodeWithFixtures(std::size_t count, bool trailer = true) {
  SimNode node(2, NodeTwo(), nodesim::Fault::kNone, {}, {}, 1);
  std::vector<RdmFixture> fixtures;
  for (std::size_t j = 1; j <= count; ++j) {
    nodesim::FixtureSettings settings;
    settings.uid = 0x4C5600020000 | j;
    settings.personalities = {{12, "12 channel mode"}};
    fixtures.emplace_back(settings, FixtureFault::kNone, 100);
  }
  node.AttachFixtures(0, std::move(fixtures));
  node.SetTodTrailer(trailer);
  return node;
}

TEST(NodesimTodRequest, EveryNamedOutputSendsItsTableAnEmptyOneToo) {
  SimNode node = NodeWithFixtures(2);
  const nodesim::Reaction reaction =
      node.Handle({TodRequest(Cat({{0x23, 0x25}, Zeros(30)}), 2), kController, true});
  ASSERT_EQ(reaction.sends.size(), 2u);
  EXPECT_EQ(reaction.sends[0].to, kController);
  EXPECT_EQ(reaction.sends[0].bytes.size(), 28u + 12 + 16);
  const Bytes empty_table_of_c = Cat({
      NodeTwoTodDataHeader(3, 0x25, 0),  // output C, universe 0x125, no UIDs
      {0xFF, 0xFF, 0xFF, 0xFF},          // CRC-32/MPEG-2 of nothing
      {'L', 'U', 'M', 'I', 'V', 'A', 'N', 'E', '-', 'T', 'O', 'D'},
  });
  EXPECT_TRUE(SameBytes(reaction.sends[1].bytes, empty_table_of_c));
  ASSERT_EQ(reaction.lines.size(), 2u);
  EXPECT_EQ(reaction.lines[0].text,
            "node 2 192.0.2.12: ArtTodRequest from 192.0.2.1 universe 291 (port A) -> ArtTodData, 2 UIDs");
}

TEST(NodesimTodRequest, WithoutTheTrailerTheTableIsAStandardArtTodData) {
  SimNode node = NodeWithFixtures(2, false);
  const nodesim::Reaction reaction =
      node.Handle({TodRequest(Cat({{0x23}, Zeros(31)}), 1), kController, true});
  ASSERT_EQ(reaction.sends.size(), 1u);
  const Bytes expected = Cat({
      NodeTwoTodDataHeader(1, 0x23, 2),      // output A, universe 0x123, 2 UIDs
      {0x4C, 0x56, 0x00, 0x02, 0x00, 0x01},  // UID 1
      {0x4C, 0x56, 0x00, 0x02, 0x00, 0x02},  // UID 2, and nothing after it
  });
  EXPECT_TRUE(SameBytes(reaction.sends[0].bytes, expected));
  EXPECT_TRUE(reaction.lines[0].text.ends_with("-> ArtTodData, 2 UIDs (no trailer)"))
      << reaction.lines[0].text;
}

TEST(NodesimTodRequest, TablesOfMoreThan200UidsGoInNumberedBlocksEachWithTheTotal) {
  SimNode node = NodeWithFixtures(250, false);
  const nodesim::Reaction reaction = node.Handle({TodRequest({0x23}, 1), kController, true});
  ASSERT_EQ(reaction.sends.size(), 2u);
  const Bytes& first = reaction.sends[0].bytes;
  const Bytes& second = reaction.sends[1].bytes;
  EXPECT_EQ(first.size(), 28u + 6 * 200);
  EXPECT_EQ(second.size(), 28u + 6 * 50);
  EXPECT_TRUE(
      SameBytes(std::span(first).subspan(24, 4), Bytes{0x00, 0xFA, 0x00, 0xC8}));  // 250, block 0, 200
  EXPECT_TRUE(
      SameBytes(std::span(second).subspan(24, 4), Bytes{0x00, 0xFA, 0x01, 0x32}));  // 250, block 1, 50
  EXPECT_TRUE(SameBytes(std::span(second).subspan(28, 6), Bytes{0x4C, 0x56, 0x00, 0x02, 0x00, 0xC9}));
  EXPECT_TRUE(
      SameBytes(std::span(second).subspan(second.size() - 6), Bytes{0x4C, 0x56, 0x00, 0x02, 0x00, 0xFA}));
  EXPECT_EQ(
      reaction.lines[0].text,
      "node 2 192.0.2.12: ArtTodRequest from 192.0.2.1 universe 291 (port A) -> ArtTodData, 250 UIDs in 2 "
      "packets (no trailer)");
}

struct UnansweredCase {
  const char* name;
  Bytes request;
};

TEST(NodesimTodRequest, RequestsForNoOutputOfTheNodeOrOfAnotherKindGetNoAnswer) {
  Bytes other_net = TodRequest({0x23}, 1);
  other_net[21] = 0x02;
  const Bytes whole = TodRequest({0x23}, 1);
  const UnansweredCase cases[] = {
      {"another Net", other_net},
      {"an address the node does not have", TodRequest({0x26}, 1)},
      {"AdCount 0", TodRequest({0x23}, 0)},
      {"a command other than TodFull", TodRequest({0x23}, 1, 0x01)},
      {"cut before AdCount", Bytes(whole.begin(), whole.begin() + 23)},
  };
  for (const UnansweredCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimNode node = NodeWithFixtures(1);
    EXPECT_TRUE(node.Handle({c.request, kController, true}).sends.empty());
  }
}

TEST(NodesimTodRequest, AnAdCountBeyondTheDatagramReadsOnlyTheAddressesCarried) {
  SimNode node = NodeWithFixtures(1);
  // AdCount 32, but the datagram ends after one address: output A is answered, nothing else is read.
  const nodesim::Reaction reaction = node.Handle({TodRequest({0x23}, 32), kController, true});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_EQ(reaction.sends[0].bytes[13], 0x01);  // Port 1
}

TEST(NodesimTodRequest, OptionsTurnTheTrailerOffAndNameShortedOutputs) {
  const auto parse = [](std::vector<std::string_view> args) { return nodesim::ParseOptions(args); };
  EXPECT_TRUE(parse({}).options.tod_trailer);
  EXPECT_FALSE(parse({"--no-tod-trailer"}).options.tod_trailer);
  const nodesim::ParsedOptions shorted = parse({"--dmx-short", "2=B", "--dmx-short", "3=D"});
  ASSERT_EQ(shorted.error, "");
  ASSERT_EQ(shorted.options.output_shorts.size(), 2u);
  EXPECT_EQ(shorted.options.output_shorts[1].node, 3u);
  EXPECT_EQ(shorted.options.output_shorts[1].port, 3u);
  EXPECT_EQ(parse({"--dmx-short", "2=E"}).error, "--dmx-short expects NODE=PORT, e.g. 2=B");
  EXPECT_EQ(parse({"--fixture-fault", "1=ack-timer-first"}).options.fixture_faults[0].fault,
            FixtureFault::kAckTimerFirst);
}

}  // namespace
}  // namespace nodesim_test

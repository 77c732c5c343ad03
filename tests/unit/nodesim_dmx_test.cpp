// ArtDmx taken by a node's outputs, how often it is reported, and the ArtDmx a node sends.
#include <gtest/gtest.h>

#include "nodesim/dmx_port.h"
#include "nodesim/dmx_source.h"
#include "nodesim/sim_node.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::DmxPort;
using nodesim::DmxReportPolicy;
using nodesim::Fault;
using nodesim::SimNode;

Bytes Levels(std::initializer_list<std::uint8_t> first, std::size_t size = 512) {
  Bytes levels(size, 0);
  std::copy(first.begin(), first.end(), levels.begin());
  return levels;
}

TEST(NodesimDmx, EachOutputKeepsTheLastFrameOfItsOwnUniverse) {
  // NodeTwo's outputs: A 0x123, B 0x124, C 0x125, D 0x12F.
  SimNode node(2, NodeTwo(), Fault::kNone, {}, {}, 1);
  node.Handle({ArtDmx(7, 0x23, 0x01, Levels({10, 20})), kController, true});
  node.Handle({ArtDmx(8, 0x2F, 0x01, Levels({30})), kController, true});
  node.Handle({ArtDmx(9, 0x23, 0x01, Levels({11, 21})), kController, true});
  node.Handle({ArtDmx(1, 0x24, 0x00, Levels({99})), kController, true});  // 0x024: another Net

  EXPECT_EQ(node.Output(0).LastSequence(), 9);
  EXPECT_EQ(node.Output(0).LastLevels()[0], 11);
  EXPECT_EQ(node.Output(0).LastLevels()[1], 21);
  EXPECT_EQ(node.Output(0).FrameCount(), 2u);
  EXPECT_FALSE(node.Output(1).HasData());
  EXPECT_FALSE(node.Output(2).HasData());
  EXPECT_EQ(node.Output(3).LastSequence(), 8);
  EXPECT_EQ(node.Output(3).LastLevels()[0], 30);
}

TEST(NodesimDmx, TopBitOfNetIsNotPartOfThePortAddress) {
  SimNode node(2, NodeTwo(), Fault::kNone, {}, {}, 1);
  node.Handle({ArtDmx(1, 0x23, 0x81, Levels({5})), kController, true});
  EXPECT_EQ(node.Output(0).LastLevels()[0], 5);
}

TEST(NodesimDmx, SlotsBeyondTheLengthOrTheDatagramReadZero) {
  SimNode node(2, NodeTwo(), Fault::kNone, {}, {}, 1);
  node.Handle({ArtDmx(1, 0x23, 0x01, Levels({1, 2, 3, 4})), kController, true});
  // Length says 512 but the datagram stops after 2 slots.
  Bytes cut = ArtDmx(2, 0x23, 0x01, Levels({7, 8, 9, 9}));
  cut.resize(18 + 2);
  node.Handle({cut, kController, true});
  EXPECT_EQ(node.Output(0).LastSlotCount(), 2u);
  EXPECT_EQ(node.Output(0).LastLevels()[0], 7);
  EXPECT_EQ(node.Output(0).LastLevels()[1], 8);
  EXPECT_EQ(node.Output(0).LastLevels()[2], 0);
  EXPECT_EQ(node.Output(0).LastLevels()[3], 0);
}

TEST(NodesimDmx, NoAnswerToArtDmx) {
  SimNode node(2, NodeTwo(), Fault::kTwice, {}, {}, 1);
  EXPECT_TRUE(node.Handle({ArtDmx(1, 0x23, 0x01, Levels({1})), kController, true}).sends.empty());
}

TEST(NodesimDmx, TheFirstFrameIsReportedWithItsLevels) {
  SimNode node(2, NodeTwo(), Fault::kNone, {}, {}, 1);
  const nodesim::Reaction reaction =
      node.Handle({ArtDmx(4, 0x24, 0x01, Levels({255, 0, 128})), kController, true});
  ASSERT_EQ(reaction.lines.size(), 1u);
  EXPECT_EQ(reaction.lines[0].text,
            "node 2 192.0.2.12: ArtDmx from 192.0.2.1 universe 292 (port B): seq 4, 512 slots, frame 1, "
            "2 non-zero: ch1=255 ch3=128");
}

// Lines written for `frames` frames, where `changes(n)` tells whether frame n differs from the one before.
int LinesFor(DmxReportPolicy policy, int frames, bool (*changes)(int)) {
  DmxPort port(policy);
  std::uint8_t level = 0;
  int lines = 0;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame > 0 && changes(frame)) ++level;
    const Bytes levels = Levels({level});
    if (port.Take(static_cast<std::uint8_t>(frame), levels)) ++lines;
  }
  return lines;
}

TEST(NodesimDmx, ReportsStayBoundedAtTwentyFiveFramesASecond) {
  const DmxReportPolicy normal{false, 10, 250};
  const int one_minute = 25 * 60;
  // Steady levels: the first frame, then one line per 250 frames.
  EXPECT_EQ(LinesFor(normal, one_minute, [](int) { return false; }), 1 + (one_minute - 1) / 250);
  // Levels changing in every frame: no more than one line per 10 frames.
  EXPECT_EQ(LinesFor(normal, one_minute, [](int) { return true; }), 1 + (one_minute - 1) / 10);
  // Every frame when asked.
  EXPECT_EQ(LinesFor({true, 10, 250}, one_minute, [](int) { return true; }), one_minute);
}

TEST(NodesimDmx, AChangeInsideTheGapIsReportedWhenTheGapEnds) {
  DmxPort port({false, 10, 250});
  const Bytes steady = Levels({1});
  const Bytes moved = Levels({2});
  EXPECT_TRUE(port.Take(0, steady));
  EXPECT_FALSE(port.Take(1, moved));  // changed, but only 1 frame after the last line
  for (int frame = 2; frame < 10; ++frame) EXPECT_FALSE(port.Take(static_cast<std::uint8_t>(frame), moved));
  EXPECT_TRUE(port.Take(10, moved));  // same as before, yet the change is still owed
  // Paid: steady levels wait for the summary, 250 frames after that line.
  for (int frame = 11; frame < 260; ++frame) EXPECT_FALSE(port.Take(static_cast<std::uint8_t>(frame), moved));
  EXPECT_TRUE(port.Take(4, moved));
}

TEST(NodesimDmx, SentFramesCarryTheUniverseTheRampAndSequenceFromOne) {
  nodesim::DmxSource source(0x0105, nodesim::DmxPattern::kRamp);
  const nodesim::DmxPacket first = source.NextPacket();
  const Bytes expected_start = Cat({
      kArtNetId,     // ID
      {0x00, 0x50},  // OpCode 0x5000
      {0x00, 0x0E},  // ProtVer 14
      {0x01},        // Sequence
      {0x00},        // Physical
      {0x05},        // SubUni
      {0x01},        // Net
      {0x02, 0x00},  // Length 512, high byte first
      {1, 2, 3},     // channels 1..3 of the ramp
  });
  EXPECT_TRUE(SameBytes(std::span(first).first(expected_start.size()), expected_start));
  EXPECT_EQ(first[18 + 254], 255);  // channel 255
  EXPECT_EQ(first[18 + 255], 0);    // channel 256
  EXPECT_EQ(first[18 + 511], 0);    // channel 512
}

TEST(NodesimDmx, SentSequenceSkipsZeroWhenItWraps) {
  nodesim::DmxSource source(0, nodesim::DmxPattern::kMoving);
  std::vector<std::uint8_t> sequences;
  std::vector<std::uint8_t> first_levels;
  for (int frame = 0; frame < 257; ++frame) {
    const nodesim::DmxPacket packet = source.NextPacket();
    sequences.push_back(packet[12]);
    first_levels.push_back(packet[18]);
  }
  EXPECT_EQ(sequences[0], 1);
  EXPECT_EQ(sequences[254], 255);
  EXPECT_EQ(sequences[255], 1);
  EXPECT_EQ(sequences[256], 2);
  EXPECT_EQ(first_levels[0], 1);  // the moving ramp shifts by one per frame
  EXPECT_EQ(first_levels[1], 2);
}

}  // namespace
}  // namespace nodesim_test

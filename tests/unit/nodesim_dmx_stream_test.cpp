// The simulator's DMX streams: universes shared out over nodes, frames spread evenly over each period,
// short frames, the frame limit, and no burst after a stall.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "nodesim/dmx_stream.h"
#include "nodesim/node_roster.h"
#include "nodesim/options.h"
#include "tests/unit/nodesim_bytes.h"

namespace nodesim_test {
namespace {

using nodesim::DmxStream;
using nodesim::DmxStreamPlan;
using std::chrono::microseconds;
using std::chrono::nanoseconds;

// A fixed start time: the tests hand the stream its times themselves, so nothing waits and the
// results do not depend on the machine's speed.
const DmxStream::Clock::time_point kStart{};

TEST(NodesimDmxStream, FramesOfOnePeriodAreSpreadEvenlyOverItUniverseByUniverse) {
  DmxStream stream(DmxStreamPlan{0, 249, 44, 1, 512, nodesim::DmxPattern::kRamp, 0}, kStart);
  // 250 universes at 44 Hz: one frame every 1/11000 s, universe 0 again after a whole period.
  std::vector<std::uint16_t> universes;
  // One frame more than a period holds, to see the stream come back to universe 0.
  for (int i = 0; i < 251; ++i) {
    const auto due = stream.NextDue();
    // The due time is worked out from the start and rounded down once. Adding a rounded step would
    // drift: frame 11 is due at exactly 1,000,000 ns, while eleven steps of 90,909 ns give
    // 999,999.
    EXPECT_EQ(std::chrono::duration_cast<nanoseconds>(due - kStart).count(), i * 1'000'000'000LL / 11000)
        << i;
    const DmxStream::Frame frame = stream.Next(due);
    universes.push_back(static_cast<std::uint16_t>(frame.bytes[15] << 8 | frame.bytes[14]));
  }
  EXPECT_EQ(universes[0], 0);
  EXPECT_EQ(universes[1], 1);
  EXPECT_EQ(universes[249], 249);
  EXPECT_EQ(universes[250], 0);
  EXPECT_EQ(stream.FramesSkipped(), 0u);
}

TEST(NodesimDmxStream, UniversesAreSharedOutInBlocksOverTheSenders) {
  // Ten universes over three senders make blocks of 4, rounded up from 3.33, so the last sender
  // gets the 2 left over.
  DmxStream stream(DmxStreamPlan{10, 19, 25, 3, 512, nodesim::DmxPattern::kRamp, 0}, kStart);
  EXPECT_EQ(stream.UniversesOf(0), (std::pair<std::uint16_t, std::uint16_t>{10, 13}));
  EXPECT_EQ(stream.UniversesOf(1), (std::pair<std::uint16_t, std::uint16_t>{14, 17}));
  EXPECT_EQ(stream.UniversesOf(2), (std::pair<std::uint16_t, std::uint16_t>{18, 19}));
  // The 9 is a position counted from 0, not a universe: it stands for universe 19, in the last
  // sender's block.
  EXPECT_EQ(stream.SenderOf(9), 2u);
}

TEST(NodesimDmxStream, AShortFrameDeclaresAndCarriesOnlyItsSlots) {
  DmxStream stream(DmxStreamPlan{0x0102, 0x0102, 25, 1, 24, nodesim::DmxPattern::kRamp, 0}, kStart);
  const DmxStream::Frame frame = stream.Next(kStart);
  // The universe goes out low byte first and the length high byte first, so 258 is 02 01 but 24 is
  // 00 18.
  const Bytes expected = Cat({
      {'A', 'r', 't', '-', 'N', 'e', 't', 0},
      {0x00, 0x50},  // OpDmx
      {0x00, 0x0E},  // ProtVer 14
      {0x01},        // Sequence
      {0x00},        // Physical
      {0x02, 0x01},  // SubUni, Net: 258
      {0x00, 0x18},  // Length 24
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
  });
  EXPECT_TRUE(SameBytes(frame.bytes, expected));
}

TEST(NodesimDmxStream, StopsAfterTheFramesOfEveryUniverse) {
  DmxStream stream(DmxStreamPlan{0, 2, 25, 1, 512, nodesim::DmxPattern::kMoving, 2}, kStart);
  std::vector<std::uint8_t> sequences;
  while (!stream.Done()) sequences.push_back(stream.Next(stream.NextDue()).bytes[12]);
  // Three universes with a limit of 2 give 6 frames. The sequence number rises once per round, so
  // each universe sees 1 and then 2.
  EXPECT_EQ(sequences, (std::vector<std::uint8_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(stream.FramesBuilt(), 6u);
}

// Ten universes at 25 Hz make 250 frames a second, one every 4 ms. At 500 ms frame 125 is due;
// frame 0 has gone out, so frames 1 to 124 are skipped and two are built.
TEST(NodesimDmxStream, AfterAStallTheMissedFramesAreSkippedNotBurst) {
  DmxStream stream(DmxStreamPlan{0, 9, 25, 1, 512, nodesim::DmxPattern::kRamp, 0}, kStart);
  stream.Next(kStart);
  // Half a second late: 125 frames were due meanwhile; only the one due now goes out.
  const auto late = kStart + std::chrono::milliseconds(500);
  stream.Next(late);
  EXPECT_EQ(stream.FramesBuilt(), 2u);
  EXPECT_EQ(stream.FramesSkipped(), 124u);
  EXPECT_GT(stream.NextDue(), late);
  // Slightly late (less than a period) is caught up frame by frame.
  const auto due = stream.NextDue();
  // Being 3 ms late is well within the 40 ms period, so the skip count must stay at 124.
  stream.Next(due + microseconds(3000));
  EXPECT_EQ(stream.FramesSkipped(), 124u);
}

TEST(NodesimDmxStream, TheCommandLineTakesARangeSendersAndLength) {
  const std::vector<std::string_view> args{"--nodes",    "3", "--dmx-send",   "0-249", "--dmx-senders", "2",
                                           "--dmx-node", "2", "--dmx-length", "24"};
  const nodesim::ParsedOptions parsed = nodesim::ParseOptions(args);
  ASSERT_EQ(parsed.error, "");
  // This has to stop the test, because the next lines read through the optional.
  ASSERT_TRUE(parsed.options.dmx_send.has_value());
  EXPECT_EQ(parsed.options.dmx_send->first, 0);
  EXPECT_EQ(parsed.options.dmx_send->last, 249);
  EXPECT_EQ(parsed.options.dmx_senders, 2u);
  EXPECT_EQ(parsed.options.dmx_length, 24u);
  EXPECT_EQ(nodesim::BuildRoster(parsed.options).error, "");
  // A range that runs backwards, a universe past 32767, a negative number, and lengths on either
  // side of 1 to 512.
  for (const std::vector<std::string_view>& bad : {std::vector<std::string_view>{"--dmx-send", "5-4"},
                                                   {"--dmx-send", "0-32768"},
                                                   {"--dmx-send", "-3"},
                                                   {"--dmx-length", "0"},
                                                   {"--dmx-length", "513"}}) {
    EXPECT_NE(nodesim::ParseOptions(bad).error, "") << bad[0] << " " << bad[1];
  }
  const std::vector<std::string_view> too_many{"--nodes",    "2", "--dmx-send",    "0-3",
                                               "--dmx-node", "2", "--dmx-senders", "2"};
  // Each option is valid by itself, so the fault shows only when the roster is built: two senders
  // from node 2 on need a node 3, and there are just two nodes.
  EXPECT_NE(nodesim::BuildRoster(nodesim::ParseOptions(too_many).options).error, "");
}

}  // namespace
}  // namespace nodesim_test

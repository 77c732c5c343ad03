// A simulated node's answer to ArtPoll, and what it does not answer.
#include <gtest/gtest.h>

#include "nodesim/sim_node.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::Fault;
using nodesim::Received;
using nodesim::SimNode;

// Each test takes a node of its own, so reply counts and marked outputs start fresh. With no
// arguments it has NodeTwo's settings and answers without delay.
SimNode MakeNode(const nodesim::NodeSettings& settings = NodeTwo(), nodesim::ReplyTiming timing = {}) {
  return SimNode(2, settings, Fault::kNone, timing, {}, 1);
}

TEST(NodesimPoll, AnswersArtPollWithTheFullReplyUnicastToThePoller) {
  SimNode node = MakeNode();
  const nodesim::Reaction reaction = node.Handle({kArtPoll, kController, true});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_EQ(reaction.sends[0].to, kController);
  EXPECT_EQ(reaction.sends[0].delay_ms, 0u);
  EXPECT_TRUE(SameBytes(reaction.sends[0].bytes, kNodeTwoPollReply));
  ASSERT_EQ(reaction.lines.size(), 1u);
  EXPECT_EQ(reaction.lines[0].text, "node 2 192.0.2.12: ArtPoll from 192.0.2.1 -> ArtPollReply");
}

TEST(NodesimPoll, NodeReportCountsTheRepliesSent) {
  SimNode node = MakeNode();
  node.Handle({kArtPoll, kController, true});
  // The first reply was dropped on purpose: the second must say 0002, so the count includes the
  // reply that carries it.
  const nodesim::Reaction second = node.Handle({kArtPoll, kController, true});
  ASSERT_EQ(second.sends.size(), 1u);
  const Bytes& reply = second.sends[0].bytes;
  EXPECT_TRUE(SameBytes(std::span(reply).subspan(108, 13), Text("#0001 [0002] ", 13)));
}

TEST(NodesimPoll, Status2ShowsDhcpWhenTheAddressCameFromDhcp) {
  nodesim::NodeSettings settings = NodeTwo();
  settings.dhcp = true;
  SimNode node = MakeNode(settings);
  const nodesim::Reaction reaction = node.Handle({kArtPoll, kController, true});
  ASSERT_EQ(reaction.sends.size(), 1u);
  // 0x0E is 0x08 (15-bit), 0x04 (capable) and 0x02 (configured) together. at() throws on a reply
  // too short to hold byte 212.
  EXPECT_EQ(reaction.sends[0].bytes.at(212), 0x0E);  // 15-bit Port-Address, DHCP capable, DHCP configured
}

TEST(NodesimPoll, GoodOutputMarksTheOutputsThatTookArtDmx) {
  SimNode node = MakeNode();
  node.Handle(
      {ArtDmx(1, 0x24, 0x01, Bytes(512, 9)), kController, true});  // 0x124: Net 1, Sub-Net 2, universe 4
  const nodesim::Reaction reaction = node.Handle({kArtPoll, kController, true});
  ASSERT_EQ(reaction.sends.size(), 1u);
  // Bytes 182 to 185 are GoodOutput for outputs A to D. Universe 0x124 is output B, so only the
  // second byte has 0x80, the bit for data being output.
  EXPECT_TRUE(SameBytes(std::span(reaction.sends[0].bytes).subspan(182, 4), Bytes{0x00, 0x80, 0x00, 0x00}));
}

TEST(NodesimPoll, ReplyDelayStaysWithinTheMaximumAndVaries) {
  SimNode node = MakeNode(NodeTwo(), {5, 300, 120});
  // One poll may fairly draw a delay of 0, so the longest of 200 is kept: it must not pass the 5
  // ms maximum, yet must be above 0 to show that a delay is applied at all.
  unsigned longest = 0;
  for (int poll = 0; poll < 200; ++poll) {
    const nodesim::Reaction reaction = node.Handle({kArtPoll, kController, true});
    ASSERT_EQ(reaction.sends.size(), 1u);
    longest = std::max(longest, reaction.sends[0].delay_ms);
  }
  EXPECT_LE(longest, 5u);
  EXPECT_GT(longest, 0u);
}

TEST(NodesimPoll, AnOldControllersFourteenBytePollIsAnswered) {
  SimNode node = MakeNode();
  // Fourteen bytes end after Flags and the priority byte, before the target range. This is the
  // shortest poll answered; the last test shows 13 bytes being ignored.
  const Bytes old_poll(kArtPoll.begin(), kArtPoll.begin() + 14);
  EXPECT_EQ(node.Handle({old_poll, kController, true}).sends.size(), 1u);
}

TEST(NodesimPoll, TargetedPollIsAnsweredOnlyWhenAnOutputIsInRange) {
  // NodeTwo's outputs are 0x123, 0x124, 0x125 and 0x12F.
  struct Case {
    Bytes top;
    Bytes bottom;
    bool answered;
  };
  // Both ends of the range are inclusive. The second case spans 0x126 to 0x12F, which holds output
  // D alone; the last two stop at 0x122 and start at 0x130, one step outside the outputs.
  const Case cases[] = {
      {{0x01, 0x23}, {0x01, 0x23}, true},   // exactly output A
      {{0x01, 0x2F}, {0x01, 0x26}, true},   // output D at the top of the range
      {{0x01, 0x22}, {0x00, 0x00}, false},  // all below
      {{0x7F, 0xFF}, {0x01, 0x30}, false},  // all above
  };
  for (const Case& c : cases) {
    SimNode node = MakeNode();
    // The top of the range comes before the bottom on the wire, each high byte first, unlike the
    // OpCode. Flags 0x26 is 0x20 targeted, 0x04 diagnostics and 0x02 reply on change.
    const Bytes poll = Cat({kArtNetId,
                            {0x00, 0x20},
                            {0x00, 0x0E},
                            {0x26},  // Flags: targeted mode, reply on change, diagnostics
                            {0x00},
                            c.top,
                            c.bottom});
    EXPECT_EQ(node.Handle({poll, kController, true}).sends.size(), c.answered ? 1u : 0u)
        << "range " << int(c.bottom[0]) << ":" << int(c.bottom[1]) << ".." << int(c.top[0]) << ":"
        << int(c.top[1]);
  }
}

TEST(NodesimPoll, DatagramsThatAreNoRequestOfItsOwnGetNoAnswer) {
  const Bytes madrix =
      Cat({{'M', 'a', 'd', 'r', 'i', 'x', 'N', 0x00}, Bytes(kArtPoll.begin() + 8, kArtPoll.end())});
  // Only the eighth ID byte differs from a valid poll, so the terminating zero has to be compared
  // too.
  const Bytes art_net_without_zero =
      Cat({{'A', 'r', 't', '-', 'N', 'e', 't', '!'}, Bytes(kArtPoll.begin() + 8, kArtPoll.end())});
  const Bytes poll_reply = kNodeTwoPollReply;  // another node's reply, heard by broadcast
  // At 18 bytes this is long enough for a poll, so its OpCode 0x9900 is what rules it out.
  const Bytes unknown_opcode = Cat({kArtNetId, {0x00, 0x99}, {0x00, 0x0E}, Zeros(6)});
  const Bytes short_poll(kArtPoll.begin(), kArtPoll.begin() + 13);
  const Bytes* cases[] = {&madrix, &art_net_without_zero, &poll_reply, &unknown_opcode, &short_poll};
  for (const Bytes* datagram : cases) {
    SimNode node = MakeNode();
    EXPECT_TRUE(node.Handle({*datagram, kController, true}).sends.empty()) << datagram->size() << " bytes";
  }
}

}  // namespace
}  // namespace nodesim_test

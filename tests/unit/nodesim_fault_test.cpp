// The misbehaving nodes: each fault changes how the node answers, never what it applies.
#include <gtest/gtest.h>

#include "nodesim/sim_node.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::Fault;
using nodesim::SimNode;

// Gives NodeTwo() one fault, passes it literal requests through Handle(), and checks the sends and
// log lines in the returned Reaction. A delay is only a number in the send, so the tests wait for
// nothing. The 320 and 120 in kTiming come back below as the late node's delay in ms and the
// truncated node's reply length in bytes.
const nodesim::ReplyTiming kTiming{0, 320, 120};

SimNode MakeNode(Fault fault) { return SimNode(2, NodeTwo(), fault, kTiming, {}, 1); }

TEST(NodesimFault, SilentNodeAnswersNothingButStillAppliesSettings) {
  SimNode node = MakeNode(Fault::kSilent);
  EXPECT_TRUE(node.Handle({kArtPoll, kController, true}).sends.empty());
  EXPECT_TRUE(node.Handle({ArtIpProg(0x00, Zeros(4), Zeros(4), Zeros(4)), kController, false}).sends.empty());
  // In 0x85 the top bit marks a value to program and the low seven bits hold it: Net 5. NodeTwo()
  // starts on Net 1, so a 5 afterwards can only come from this request.
  const nodesim::Reaction reaction =
      node.Handle({ArtAddress(0x85, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}), kController, false});
  EXPECT_TRUE(reaction.sends.empty());
  EXPECT_EQ(node.Settings().net, 5);
  EXPECT_EQ(reaction.lines.at(0).text, "node 2 192.0.2.12: ArtAddress from 192.0.2.1 -> no answer (silent)");
}

TEST(NodesimFault, TwiceNodeSendsEveryAnswerTwice) {
  const Bytes requests[] = {kArtPoll, ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}),
                            ArtIpProg(0x00, Zeros(4), Zeros(4), Zeros(4))};
  for (const Bytes& request : requests) {
    // A fresh node per request keeps the reply counter and settings of one request out of the
    // next.
    SimNode node = MakeNode(Fault::kTwice);
    const nodesim::Reaction reaction = node.Handle({request, kController, false});
    ASSERT_EQ(reaction.sends.size(), 2u);
    // NodeReport carries a reply counter such as [0001], so equal bytes also mean that the second
    // copy does not advance it.
    EXPECT_EQ(reaction.sends[0].bytes, reaction.sends[1].bytes);
    EXPECT_EQ(reaction.sends[1].to, kController);
  }
}

TEST(NodesimFault, LateNodeDelaysOnlyItsAnswerToArtPoll) {
  SimNode node = MakeNode(Fault::kLate);
  const nodesim::Reaction poll = node.Handle({kArtPoll, kController, true});
  ASSERT_EQ(poll.sends.size(), 1u);
  EXPECT_EQ(poll.sends[0].delay_ms, 320u);
  EXPECT_TRUE(SameBytes(poll.sends[0].bytes, kNodeTwoPollReply));
  EXPECT_EQ(poll.lines.at(0).text,
            "node 2 192.0.2.12: ArtPoll from 192.0.2.1 -> ArtPollReply after 320 ms (late)");

  const nodesim::Reaction address =
      node.Handle({ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}), kController, false});
  ASSERT_EQ(address.sends.size(), 1u);
  EXPECT_EQ(address.sends[0].delay_ms, 0u);
}

TEST(NodesimFault, TruncatedNodeCutsEveryPollReplyBeforeTheMac) {
  SimNode node = MakeNode(Fault::kTruncated);
  const nodesim::Reaction poll = node.Handle({kArtPoll, kController, true});
  ASSERT_EQ(poll.sends.size(), 1u);
  // Byte 120 falls inside NodeReport, which spans 108 to 171; the MAC would start at 201.
  EXPECT_TRUE(
      SameBytes(poll.sends[0].bytes, Bytes(kNodeTwoPollReply.begin(), kNodeTwoPollReply.begin() + 120)));

  const nodesim::Reaction address =
      node.Handle({ArtAddress(0x7F, 0x7F, {0x7F, 0x7F, 0x7F, 0x7F}), kController, false});
  ASSERT_EQ(address.sends.size(), 1u);
  // ArtAddress is answered with an ArtPollReply too, so the same cut applies.
  EXPECT_EQ(address.sends[0].bytes.size(), 120u);

  // ArtIpProgReply is not the packet this fault is about.
  const nodesim::Reaction ip =
      node.Handle({ArtIpProg(0x00, Zeros(4), Zeros(4), Zeros(4)), kController, false});
  ASSERT_EQ(ip.sends.size(), 1u);
  EXPECT_EQ(ip.sends[0].bytes.size(), 34u);
}

TEST(NodesimFault, FaultNamesAreTheOptionValues) {
  EXPECT_EQ(nodesim::ParseFault("silent"), Fault::kSilent);
  EXPECT_EQ(nodesim::ParseFault("twice"), Fault::kTwice);
  EXPECT_EQ(nodesim::ParseFault("late"), Fault::kLate);
  EXPECT_EQ(nodesim::ParseFault("truncated"), Fault::kTruncated);
  // Names match case-sensitively, and an unknown one gives nullopt.
  EXPECT_EQ(nodesim::ParseFault("Silent"), std::nullopt);
}

}  // namespace
}  // namespace nodesim_test

// ArtIpProg: reading and programming a node's address, mask, gateway and DHCP, and the reply.
#include <gtest/gtest.h>

#include "nodesim/sim_node.h"
#include "tests/unit/nodesim_packets.h"

namespace nodesim_test {
namespace {

using nodesim::Fault;
using nodesim::Ipv4Address;
using nodesim::SimNode;

// Sends ArtIpProg requests to a new NodeTwo() and checks both the stored Settings() and the reply
// bytes, since a value has to be applied and reported alike. The command byte combines bits: 0x80
// enables programming, 0x40 selects DHCP, 0x10 the gateway, 0x08 the reset, 0x04 the IP and 0x02
// the mask. Later tests send several requests to one node, so their order matters: the settings
// left by one are the start of the next.
SimNode MakeNode() { return SimNode(2, NodeTwo(), Fault::kNone, {}, {}, 1); }

// These three values differ from those of NodeTwo(), so a field programmed by mistake, or missed,
// shows up in the comparison.
const Bytes kNewIp = {192, 0, 2, 50};
const Bytes kNewMask = {255, 255, 0, 0};
const Bytes kNewGateway = {192, 0, 2, 254};

TEST(NodesimIpProg, ReadAnswersWithTheSettingsAndTheGatewayAtTwentyEight) {
  SimNode node = MakeNode();
  // The request carries new values although command 0x00 only reads; the reply must show the old
  // ones.
  const nodesim::Reaction reaction =
      node.Handle({ArtIpProg(0x00, kNewIp, kNewMask, kNewGateway), kController, false});
  ASSERT_EQ(reaction.sends.size(), 1u);
  EXPECT_EQ(reaction.sends[0].to, kController);
  const Bytes expected = Cat({
      kArtNetId,           // ID
      {0x00, 0xF9},        // OpCode 0xF900
      {0x00, 0x0E},        // ProtVer 14
      Zeros(4),            // Filler
      {192, 0, 2, 12},     // ProgIp
      {255, 255, 255, 0},  // ProgSm
      {0x19, 0x36},        // ProgPort 6454, high byte first
      {0x00},              // Status: DHCP off
      {0x00},              // Spare
      {192, 0, 2, 1},      // ProgDg
      {0x00, 0x00},        // Spare
  });
  EXPECT_TRUE(SameBytes(reaction.sends[0].bytes, expected));
  EXPECT_EQ(node.Settings(), NodeTwo());
}

// One command and the settings expected after it. The request has the same new address, mask and
// gateway in all rows, so an old value here means that the command must leave that field alone.
struct CommandCase {
  const char* what;
  std::uint8_t command;
  bool dhcp;
  Ipv4Address ip;
  Ipv4Address mask;
  Ipv4Address gateway;
};

TEST(NodesimIpProg, CommandBitsChooseWhatIsProgrammed) {
  const Ipv4Address old_ip(192, 0, 2, 12), old_mask(255, 255, 255, 0), old_gateway(192, 0, 2, 1);
  const Ipv4Address new_ip(192, 0, 2, 50), new_mask(255, 255, 0, 0), new_gateway(192, 0, 2, 254);
  // 0x96 is 0x80 + 0x10 + 0x04 + 0x02: enable, gateway, IP and mask. 0xD6 adds 0x40, and DHCP then
  // overrides the three address bits.
  const CommandCase cases[] = {
      {"the tool's static write 0x96", 0x96, false, new_ip, new_mask, new_gateway},
      {"the tool's DHCP write 0xD6 ignores the address bits", 0xD6, true, old_ip, old_mask, old_gateway},
      {"IP only", 0x84, false, new_ip, old_mask, old_gateway},
      {"mask only", 0x82, false, old_ip, new_mask, old_gateway},
      {"gateway only", 0x90, false, old_ip, old_mask, new_gateway},
      {"without the enable bit nothing", 0x16, false, old_ip, old_mask, old_gateway},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Programming persists in a node, so a shared one would carry the values of one row into the
    // next.
    SimNode node = MakeNode();
    const nodesim::Reaction reaction =
        node.Handle({ArtIpProg(c.command, kNewIp, kNewMask, kNewGateway), kController, false});
    EXPECT_EQ(node.Settings().ip, c.ip);
    EXPECT_EQ(node.Settings().mask, c.mask);
    EXPECT_EQ(node.Settings().gateway, c.gateway);
    EXPECT_EQ(node.Settings().dhcp, c.dhcp);
    ASSERT_EQ(reaction.sends.size(), 1u);
    const Bytes& reply = reaction.sends[0].bytes;
    // Reply offsets: ProgIp 16, ProgSm 20, Status 26, ProgDg 28. In the request ProgDg sits at 26
    // instead, so the two layouts are not interchangeable.
    EXPECT_EQ(Ipv4Address::FromBytes(reply, 16), c.ip);
    EXPECT_EQ(Ipv4Address::FromBytes(reply, 20), c.mask);
    EXPECT_EQ(reply.at(26), c.dhcp ? 0x40 : 0x00);
    EXPECT_EQ(Ipv4Address::FromBytes(reply, 28), c.gateway);
  }
}

TEST(NodesimIpProg, StaticWriteSwitchesDhcpOffAgain) {
  SimNode node = MakeNode();
  node.Handle({ArtIpProg(0xD6, kNewIp, kNewMask, kNewGateway), kController, false});
  // Without DHCP on at this point, finding it off below would prove nothing.
  ASSERT_TRUE(node.Settings().dhcp);
  node.Handle({ArtIpProg(0x96, kNewIp, kNewMask, kNewGateway), kController, false});
  EXPECT_FALSE(node.Settings().dhcp);
  EXPECT_EQ(node.Settings().ip, Ipv4Address(192, 0, 2, 50));
}

TEST(NodesimIpProg, ResetBringsBackTheStartValues) {
  SimNode node = MakeNode();
  node.Handle({ArtIpProg(0x96, kNewIp, kNewMask, kNewGateway), kController, false});
  // 0x88 is enable plus reset. The zero fields would show in the settings if they were copied
  // instead of the start values.
  node.Handle({ArtIpProg(0x88, Zeros(4), Zeros(4), Zeros(4)), kController, false});
  EXPECT_EQ(node.Settings(), NodeTwo());
}

TEST(NodesimIpProg, ANewAddressIsTheOneLaterRepliesReport) {
  SimNode node = MakeNode();
  const nodesim::Reaction programmed =
      node.Handle({ArtIpProg(0x96, kNewIp, kNewMask, kNewGateway), kController, false});
  std::vector<std::string> lines;
  for (const nodesim::LogLine& line : programmed.lines) lines.push_back(line.text);
  // The request line keeps the address the node had on arrival, 192.0.2.12. Change lines follow in
  // the order IP, mask, gateway, and DHCP gets none because it stays off.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "node 2 192.0.2.12: ArtIpProg from 192.0.2.1 command 0x96 -> ArtIpProgReply",
                       "node 2: IP 192.0.2.12 -> 192.0.2.50",
                       "node 2: mask 255.255.255.0 -> 255.255.0.0",
                       "node 2: gateway 192.0.2.1 -> 192.0.2.254",
                   }));
  const nodesim::Reaction poll = node.Handle({kArtPoll, kController, true});
  ASSERT_EQ(poll.sends.size(), 1u);
  // The address appears twice in ArtPollReply: after the ID and OpCode at 10, and after the MAC at
  // 207. Both have to follow the change.
  EXPECT_TRUE(SameBytes(std::span(poll.sends[0].bytes).subspan(10, 4), kNewIp));   // IP address
  EXPECT_TRUE(SameBytes(std::span(poll.sends[0].bytes).subspan(207, 4), kNewIp));  // BindIp
  EXPECT_EQ(poll.lines.at(0).text, "node 2 192.0.2.50: ArtPoll from 192.0.2.1 -> ArtPollReply");
}

TEST(NodesimIpProg, PacketTooShortForItsFieldsIsIgnored) {
  SimNode node = MakeNode();
  const Bytes full = ArtIpProg(0x96, kNewIp, kNewMask, kNewGateway);
  // ProgDg covers bytes 26 to 29, so 29 bytes lack its last one. IP and mask are complete, yet
  // they must not be applied either: a short packet changes nothing.
  const Bytes cut(full.begin(), full.begin() + 29);  // ends inside ProgDg
  EXPECT_TRUE(node.Handle({cut, kController, false}).sends.empty());
  EXPECT_EQ(node.Settings(), NodeTwo());
}

}  // namespace
}  // namespace nodesim_test

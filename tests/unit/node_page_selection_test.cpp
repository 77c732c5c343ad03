// The "Art-Net" page is about the node selected in the MAC selector: replies from other nodes update
// their own records and tree items but never the page, so that a write goes to the selected node with
// the selected node's settings; and a record's universes follow the node's replies.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::golden::ArtIpProgReply;
using lumivane::golden::ArtPollReply;
using lumivane::golden::kArtAddressWrite291To303;
using lumivane::golden::kArtIpProgRead;
using lumivane::golden::kArtIpProgWriteStatic;
using lumivane::golden::kArtPoll;
using lumivane::golden::PollReplyFields;
using lumivane::testing::TestProgram;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

// Node A (MAC ...:01) at 192.168.1.20 with the universes 291, 292, 293, 303, and node B (MAC ...:02)
// at 192.168.1.21 with 16..19; A is picked in the selector.
class TwoNodes : public ::testing::Test {
 protected:
  TwoNodes() {
    a.mac[5] = 0x01;
    a.net_switch = 1;
    a.sub_switch = 2;
    a.sw_out = {0x03, 0x14, 0x05, 0x0F};
    b.mac[5] = 0x02;
    b.ip = {192, 168, 1, 21};
    b.long_name = "Node two";
    b.sub_switch = 1;
    b.sw_out = {0, 1, 2, 3};
    program.Receive(ArtPollReply(a), "192.168.1.20");
    program.Receive(ArtPollReply(b), "192.168.1.21");
    f.ComboBox_MAC->UserSelect(0);
    program.Endpoint().Take();
    program.NewLog();
  }

  std::array<std::string, 4> PageUniverses() const {
    return {f.Edit_Universe1->Text(), f.Edit_Universe2->Text(), f.Edit_Universe3->Text(),
            f.Edit_Universe4->Text()};
  }

  PollReplyFields a;
  PollReplyFields b;
  TestProgram program;
  TForm1& f = program.Form1();
};

TEST_F(TwoNodes, AnotherNodesReplyLeavesThePageSoTheWriteStaysTheSelectedNodes) {
  ASSERT_EQ(f.Edit_IPAddr->Text(), "192.168.1.20");
  ASSERT_EQ(PageUniverses(), (std::array<std::string, 4>{"291", "292", "293", "303"}));
  b.sw_out = {4, 5, 6, 7};
  program.Receive(ArtPollReply(b), "192.168.1.21");
  EXPECT_EQ(program.NewLog(),
            Lines{"Receive from IP:192.168.1.21 OpPollReply Node twoMAC:00:1A:2B:3C:4D:02:"});
  EXPECT_EQ(f.Edit_IPAddr->Text(), "192.168.1.20");
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"291", "292", "293", "303"}));
  EXPECT_EQ(f.ComboBox_MAC->ItemIndex(), 0);
  EXPECT_EQ(f.TreeView1->ItemText(1), "1[192.168.1.21]Node twoMAC:00:1A:2B:3C:4D:02:");

  f.SpeedButton25->UserClick();
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", kArtAddressWrite291To303}}));
}

TEST_F(TwoNodes, TheSelectedNodesOwnReplyFillsThePage) {
  a.sw_out = {0x06, 0x07, 0x08, 0x09};
  program.Receive(ArtPollReply(a), "192.168.1.20");
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"294", "295", "296", "297"}));
  EXPECT_EQ(f.UpDownUniverse4->Position(), 297);
}

TEST_F(TwoNodes, WithNothingSelectedThePageFollowsNode0WhereTheRequestsGo) {
  f.ComboBox_MAC->SetItemIndex(-1);
  b.sw_out = {4, 5, 6, 7};
  program.Receive(ArtPollReply(b), "192.168.1.21");
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"291", "292", "293", "303"}));
  a.sw_out = {0x06, 0x07, 0x08, 0x09};
  program.Receive(ArtPollReply(a), "192.168.1.20");
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"294", "295", "296", "297"}));
}

TEST_F(TwoNodes, ARecordsUniversesFollowItsLaterPageRepliesAndShowOnReselection) {
  // After a write node B answers with its new universes while A is selected...
  b.sw_out = {4, 5, 6, 7};
  program.Receive(ArtPollReply(b), "192.168.1.21");
  EXPECT_EQ(f.Nodes.NodeTable[1].Universe, (std::array<std::uint16_t, 4>{20, 21, 22, 23}));
  // ...but a reply for another bind index is no page reply and changes no universes.
  b.sw_out = {8, 9, 10, 11};
  b.bind_index = 2;
  program.Receive(ArtPollReply(b), "192.168.1.21");
  EXPECT_EQ(f.Nodes.NodeTable[1].Universe, (std::array<std::uint16_t, 4>{20, 21, 22, 23}));

  f.TreeView1->UserSelect(1);
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"20", "21", "22", "23"}));
}

TEST_F(TwoNodes, ANewNodeTakesItsUniversesFromItsReplyWhateverThePageShows) {
  struct Case {
    std::uint8_t bind_index;
    bool fills_page;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, false}, {0xFF, false}};
  std::uint8_t mac = 0x10;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bind_index));
    f.ComboBox_MAC->UserSelect(0);
    f.Edit_Universe3->UserPaste("abc");  // not even a number: the new record never reads the page
    program.TakeErrors();
    PollReplyFields n;
    n.mac[5] = mac++;
    n.ip = {192, 168, 1, 40};
    n.sub_switch = 3;
    n.sw_out = {8, 9, 0x1A, 11};
    n.bind_index = c.bind_index;
    program.Receive(ArtPollReply(n), "192.168.1.40");
    EXPECT_TRUE(program.TakeErrors().empty());
    const auto i = static_cast<std::size_t>(f.Nodes.NodeCount - 1);
    EXPECT_EQ(f.Nodes.NodeTable[i].Universe, (std::array<std::uint16_t, 4>{56, 57, 58, 59}));
    EXPECT_EQ(f.ComboBox_MAC->ItemIndex(), static_cast<int>(i));  // the new node is selected
    EXPECT_EQ(f.Edit_Universe3->Text(), c.fills_page ? "58" : "abc");
  }
}

TEST_F(TwoNodes, UnmaskedSwitchesAreStoredAsThePageWouldShowThem) {
  PollReplyFields n;
  n.mac[5] = 0x30;
  n.net_switch = 0xFF;  // past 15 bits
  n.sw_out = {1, 2, 3, 4};
  n.bind_index = 2;
  program.Receive(ArtPollReply(n), "192.168.1.30");
  EXPECT_EQ(f.Nodes.NodeTable[2].Universe, (std::array<std::uint16_t, 4>{32767, 32767, 32767, 32767}));
}

// ---- ArtIpProgReply ----

TEST_F(TwoNodes, AnIpProgReplyFillsTheNetworkFieldsOnlyFromTheSelectedNode) {
  f.Edit_Mask->SetText("255.0.0.0");
  program.Receive(ArtIpProgReply({192, 168, 1, 21}, {255, 255, 0, 0}, 0x40, {192, 168, 1, 1}),
                  "192.168.1.21");
  EXPECT_EQ(program.NewLog(), Lines{"Receive from IP192.168.1.21 OpIpProgReply:"});
  EXPECT_EQ(f.Edit_IPAddr->Text(), "192.168.1.20");
  EXPECT_EQ(f.Edit_Mask->Text(), "255.0.0.0");
  EXPECT_EQ(f.ComboBox_dhcp->Text(), "static ip address");

  // From the selected node, but nobody asked: the fields stay as they are.
  const auto selected_reply = ArtIpProgReply({192, 168, 1, 20}, {0, 0, 0, 0}, 0x40, {192, 168, 1, 254});
  program.Receive(selected_reply, "192.168.1.20");
  EXPECT_EQ(f.Edit_Mask->Text(), "255.0.0.0");
  EXPECT_EQ(f.Edit_gateway->Text(), "2.0.0.1");
  EXPECT_EQ(f.ComboBox_dhcp->Text(), "static ip address");
  EXPECT_TRUE(program.Endpoint().Take().empty());  // no request: no poll

  // Asked for: the selected node's answer fills them.
  f.SpeedButton6->UserClick();
  program.Endpoint().Take();
  program.Receive(ArtIpProgReply({192, 168, 1, 20}, {255, 255, 255, 0}, 0x40, {192, 168, 1, 254}),
                  "192.168.1.20");
  EXPECT_EQ(f.Edit_Mask->Text(), "255.255.255.0");
  EXPECT_EQ(f.Edit_gateway->Text(), "192.168.1.254");
  EXPECT_EQ(f.ComboBox_dhcp->Text(), "Dynamic DHCP address");
  EXPECT_EQ(program.Endpoint().Take().size(), 1u);  // the one poll the request owes
}

TEST_F(TwoNodes, AfterAWriteTheNodeAnswersFromItsNewAddressForTwoSeconds) {
  f.SpeedButton6->UserClick();
  f.Edit_IPAddr->UserPaste("192.168.1.50");
  f.Edit_Mask->UserPaste("255.255.255.0");
  f.Edit_gateway->UserPaste("192.168.1.1");
  f.SpeedButton7->UserClick();
  EXPECT_TRUE(program.Endpoint().SentExactly(
      {{"192.168.1.20", kArtIpProgRead}, {"192.168.1.20", kArtIpProgWriteStatic}}));
  f.Edit_IPAddr->UserPaste("");
  program.Clock().Advance(1500ms);
  program.Receive(ArtIpProgReply({192, 168, 1, 50}, {255, 255, 255, 0}, 0, {192, 168, 1, 1}), "192.168.1.50");
  EXPECT_EQ(f.Edit_IPAddr->Text(), "192.168.1.50");
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.255", kArtPoll}}));

  // Later the new address is no longer the answer to anything.
  f.Edit_IPAddr->UserPaste("");
  program.Clock().Advance(1000ms);
  program.Receive(ArtIpProgReply({192, 168, 1, 50}, {255, 255, 255, 0}, 0, {192, 168, 1, 1}), "192.168.1.50");
  EXPECT_EQ(f.Edit_IPAddr->Text(), "");
  EXPECT_TRUE(program.Endpoint().Take().empty());
}

TEST_F(TwoNodes, OneRequestBringsOnePollHoweverManyRepliesCome) {
  f.SpeedButton6->UserClick();
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", kArtIpProgRead}}));
  for (int i = 0; i < 50; ++i) {
    program.Receive(ArtIpProgReply({192, 168, 1, 20}, {255, 0, 0, 0}, 0, {0, 0, 0, 0}), "192.168.1.20");
  }
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.255", kArtPoll}}));
  EXPECT_EQ(program.NewLog().size(), 1u + 50u + 1u);  // the request, every reply, one poll

  // A reply later than two seconds after its request polls nothing.
  f.SpeedButton6->UserClick();
  program.Endpoint().Take();
  program.Clock().Advance(2001ms);
  program.Receive(ArtIpProgReply({192, 168, 1, 20}, {255, 0, 0, 0}, 0, {0, 0, 0, 0}), "192.168.1.20");
  EXPECT_TRUE(program.Endpoint().Take().empty());
}

}  // namespace

// Configuring the selected node: ArtAddress and ArtIpProg in both modes, ArtIpProgReply, and the four
// universe edits with their arrows and the shared Net and Sub-Net of port A.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::golden::ArtAddress;
using lumivane::golden::ArtIpProgReply;
using lumivane::golden::ArtPollReply;
using lumivane::golden::kArtAddressRead;
using lumivane::golden::kArtAddressWrite291To303;
using lumivane::golden::kArtIpProgRead;
using lumivane::golden::kArtIpProgWriteDhcp;
using lumivane::golden::kArtIpProgWriteStatic;
using lumivane::golden::kArtPoll;
using lumivane::golden::PollReplyFields;
using lumivane::testing::TestProgram;
using lumivane::testing::TypeOver;
using vcl::TUDBtnType;
using Lines = std::vector<std::string>;

// One node known at 192.168.1.20 whose reply put 291, 292, 293, 303 on the page.
class NodeConfig : public ::testing::Test {
 protected:
  NodeConfig() {
    PollReplyFields node;
    // A universe is Net * 256 + Sub-Net * 16 + the low nibble of the port's switch: 256 + 32 + 3 =
    // 291 for port A. The 0x14 of port B counts as 4, since its high nibble is dropped, which
    // gives 292.
    node.net_switch = 1;
    node.sub_switch = 2;
    node.sw_out = {0x03, 0x14, 0x05, 0x0F};
    program.Receive(ArtPollReply(node), "192.168.1.20");
    // Drops the packets and log lines produced so far, so that the exact comparisons in the tests
    // see nothing but what the test itself caused.
    program.Endpoint().Take();
    program.NewLog();
  }

  // A different last MAC byte makes this a new node rather than an update of the first. Bind index
  // 2 keeps its reply from filling the page, so the edits still show node 0, although the selector
  // moves to the new entry.
  void AddSecondNode() {
    PollReplyFields node;
    node.mac[5] = 0x99;
    node.ip = {192, 168, 1, 21};
    node.bind_index = 2;
    program.Receive(ArtPollReply(node), "192.168.1.21");
    program.NewLog();
  }

  TestProgram program;
  // Must stay below program: members are initialised in the order of their declaration, and this
  // reference is taken from program.
  TForm1& f = program.Form1();
};

TEST(NodeConfigWithoutNodes, TheFourButtonsSendAndLogNothingAndLeaveTheWriteButtonAsItWas) {
  TestProgram program;
  TForm1& f = program.Form1();
  program.Endpoint().Take();
  program.NewLog();
  for (vcl::TSpeedButton* button : {f.SpeedButton4, f.SpeedButton25, f.SpeedButton6}) button->UserClick();
  EXPECT_FALSE(f.SpeedButton7->Visible());
  // The button starts hidden, and the read click above did not show it because there was no node
  // to ask. It is shown by hand here to prove that a write without a node returns early, before
  // the step that hides the button.
  f.SpeedButton7->SetVisible(true);
  f.SpeedButton7->UserClick();
  EXPECT_TRUE(f.SpeedButton7->Visible());
  EXPECT_EQ(program.Endpoint().Count(), 0u);
  EXPECT_TRUE(program.NewLog().empty());
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST_F(NodeConfig, ReadingUniversesSendsAnArtAddressThatChangesNothingToTheNode) {
  f.Edit_IPAddr->UserPaste("10.1.1.1");  // the log names the field, the packet goes to the node
  f.SpeedButton4->UserClick();
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", kArtAddressRead}}));
  EXPECT_EQ(program.NewLog(), Lines{"Send To IP:10.1.1.1 Art-Net OpAddress Length:108"});
}

TEST_F(NodeConfig, WritingUniversesProgramsNetSubNetAndTheFourLowNibbles) {
  f.SpeedButton25->UserClick();
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", kArtAddressWrite291To303}}));
  EXPECT_EQ(program.NewLog(), Lines{"Send To IP:192.168.1.20 Art-Net OpAddress Length:108"});
}

TEST_F(NodeConfig, ChangingPortALeavesTheOtherTextsButTheWriteCarriesItsNetAndSubNet) {
  TypeOver(*f.Edit_Universe1, "4660");  // 0x1234: Net 0x12, Sub-Net 3, universe 4
  EXPECT_EQ(f.Edit_Universe1->Text(), "4660");
  // Typing into port A does not rewrite the other edits, so 292 and 303 still show the old Net 1
  // and Sub-Net 2 while port A is already on Net 0x12 and Sub-Net 3.
  EXPECT_EQ(f.Edit_Universe2->Text(), "292");
  EXPECT_EQ(f.Edit_Universe4->Text(), "303");
  f.SpeedButton25->UserClick();
  // Bit 7 of a switch byte tells the node to program it: Net 0x12 becomes 0x92 and Sub-Net 3
  // becomes 0x83. The ports give just their low nibbles: 4660, 292, 293 and 303 leave 4, 4, 5 and
  // 15, sent as 0x84, 0x84, 0x85 and 0x8F.
  EXPECT_TRUE(program.Endpoint().SentExactly(
      {{"192.168.1.20", ArtAddress(0x92, {0x84, 0x84, 0x85, 0x8F}, {0x84, 0x84, 0x85, 0x8F}, 0x83)}}));
}

TEST_F(NodeConfig, RequestsGoToTheNodeSelectedInTheMacSelectorOrToNode0WhenNoneIs) {
  AddSecondNode();
  ASSERT_EQ(f.ComboBox_MAC->ItemIndex(), 1);
  f.SpeedButton6->UserClick();
  f.ComboBox_MAC->UserSelect(0);
  f.SpeedButton6->UserClick();
  f.ComboBox_MAC->UserSelect(1);
  f.ComboBox_MAC->SetItemIndex(-1);
  f.SpeedButton4->UserClick();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].host, "192.168.1.21");
  EXPECT_EQ(sent[1].host, "192.168.1.20");
  EXPECT_EQ(sent[2].host, "192.168.1.20");
  EXPECT_EQ(program.NewLog()[0], "Send To IP:192.168.1.21 Art-Net OpIpProg Length:34");
}

// One user action on a form set to 291, 292, 293 and 303. The port counts from 1, and text is what
// that port's edit must show afterwards.
struct UniverseEditCase {
  const char* what;
  std::function<void(TForm1&)> act;
  int port;
  const char* text;
};

// Port A takes a whole value and stops at 0 and 32767. Ports B to D stay in the block of 16 given
// by A's Net and Sub-Net, here 288 to 303: typing 5 gives 288 + 5 = 293, an empty text counts as 0
// and gives 288, and the arrows wrap from 303 to 288 and back.
TEST(UniverseEdits, KeepWithinRangeAndShareTheNetAndSubNetOfPortA) {
  const UniverseEditCase cases[] = {
      {"typing 5 over B", [](TForm1& f) { TypeOver(*f.Edit_Universe2, "5"); }, 2, "293"},
      {"typing 40000 into A", [](TForm1& f) { TypeOver(*f.Edit_Universe1, "40000"); }, 1, "32767"},
      {"emptying B", [](TForm1& f) { f.Edit_Universe2->UserPaste(""); }, 2, "288"},
      {"emptying A", [](TForm1& f) { f.Edit_Universe1->UserPaste(""); }, 1, "0"},
      {"B 303 up", [](TForm1& f) { f.UpDownUniverse4->UserClick(TUDBtnType::btNext); }, 4, "288"},
      {"B 288 down",
       [](TForm1& f) {
         f.Edit_Universe2->UserPaste("288");
         // 288 is the low end of the block, so one step down wraps to 303 instead of leaving A's
         // Sub-Net.
         f.UpDownUniverse2->UserClick(TUDBtnType::btPrev);
       },
       2, "303"},
      {"C up", [](TForm1& f) { f.UpDownUniverse3->UserClick(TUDBtnType::btNext); }, 3, "294"},
      {"A 0 down",
       [](TForm1& f) {
         f.Edit_Universe1->UserPaste("0");
         f.UpDownUniverse1->UserClick(TUDBtnType::btPrev);
       },
       1, "0"},
      {"A 32767 up",
       [](TForm1& f) {
         f.Edit_Universe1->UserPaste("32767");
         // Port A does not wrap, because it owns the whole range: 32767 is the highest 15-bit
         // Port-Address, and a step up stays there.
         f.UpDownUniverse1->UserClick(TUDBtnType::btNext);
       },
       1, "32767"},
      {"digits only into A", [](TForm1& f) { TypeOver(*f.Edit_Universe1, "1x2-"); }, 1, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    TForm1& f = program.Form1();
    // Port A at 291 (Net 1, Sub-Net 2); B..D at 292, 293, 303.
    f.Edit_Universe1->UserPaste("291");
    // Port A has to be set first, as the values of the other three are held to its Net and
    // Sub-Net.
    f.Edit_Universe2->UserPaste("292");
    f.Edit_Universe3->UserPaste("293");
    f.Edit_Universe4->UserPaste("303");
    program.Endpoint().Take();
    c.act(f);
    const std::array edits{f.Edit_Universe1, f.Edit_Universe2, f.Edit_Universe3, f.Edit_Universe4};
    EXPECT_EQ(edits[static_cast<std::size_t>(c.port - 1)]->Text(), c.text);
    EXPECT_EQ(program.Endpoint().Count(), 0u);  // a universe change sends nothing
    EXPECT_TRUE(program.TakeErrors().empty());
  }
}

TEST(UniverseEdits, ChangeHandlerMovesThePortsArrowsToTheValue) {
  TestProgram program;
  TForm1& f = program.Form1();
  f.Edit_Universe1->UserPaste("291");
  // 7 is completed with A's Net and Sub-Net: 256 + 32 + 7 = 295. Both the text and the arrows'
  // position must take the completed value, or the next arrow click would start from another
  // number.
  f.Edit_Universe3->UserPaste("7");
  EXPECT_EQ(f.UpDownUniverse1->Position(), 291);
  EXPECT_EQ(f.Edit_Universe3->Text(), "295");
  EXPECT_EQ(f.UpDownUniverse3->Position(), 295);
}

TEST_F(NodeConfig, APastedUniverseThatIsNotANumberIsReportedAndStopsTheWrite) {
  f.Edit_Universe2->UserPaste("abc");
  // The conversion sees the text with a 0 in front, hence '0abc'. The edit keeps what was pasted,
  // so the arrow click and the write below meet the same text and each report it again.
  EXPECT_EQ(program.TakeErrors(), Lines{"'0abc' is not a valid integer value"});
  EXPECT_EQ(f.Edit_Universe2->Text(), "abc");
  f.UpDownUniverse2->UserClick(TUDBtnType::btNext);
  EXPECT_EQ(program.TakeErrors(), Lines{"'0abc' is not a valid integer value"});
  f.SpeedButton25->UserClick();
  EXPECT_EQ(program.TakeErrors(), Lines{"'0abc' is not a valid integer value"});
  // Covers the whole test so far, since the fixture emptied the endpoint. The bad text of port B
  // stops the write before its packet goes out and before its log line is written.
  EXPECT_EQ(program.Endpoint().Count(), 0u);
  EXPECT_TRUE(program.NewLog().empty());
  f.SpeedButton4->UserClick();  // a read does not look at the edits
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", kArtAddressRead}}));
}

TEST_F(NodeConfig, ReadingNetworkSettingsAsksTheNodeAndOffersTheWriteButton) {
  ASSERT_FALSE(f.SpeedButton7->Visible());
  f.SpeedButton6->UserClick();
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", kArtIpProgRead}}));
  EXPECT_TRUE(f.SpeedButton7->Visible());
  EXPECT_EQ(program.NewLog(), Lines{"Send To IP:192.168.1.20 Art-Net OpIpProg Length:34"});
}

TEST_F(NodeConfig, WritingNetworkSettingsProgramsAddressMaskGatewayAndTheAddressMode) {
  struct Case {
    int dhcp_item;
    const std::vector<std::uint8_t>* packet;
  };
  // Item 0 of the selector is the static address and item 1 is DHCP.
  const Case cases[] = {{0, &kArtIpProgWriteStatic}, {1, &kArtIpProgWriteDhcp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dhcp_item);
    // Needed on every pass, because the write at the end of the previous one hid the write button
    // again.
    f.SpeedButton6->UserClick();
    program.Endpoint().Take();
    program.NewLog();
    f.Edit_IPAddr->UserPaste("192.168.1.50");
    f.Edit_Mask->UserPaste("255.255.255.0");
    f.Edit_gateway->UserPaste("192.168.1.1");
    f.ComboBox_dhcp->UserSelect(c.dhcp_item);
    f.SpeedButton7->UserClick();
    EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", *c.packet}}));
    EXPECT_FALSE(f.SpeedButton7->Visible());
    EXPECT_EQ(program.NewLog(), Lines{"Send To IP:192.168.1.20 Art-Net OpIpProg Length:34"});
  }
}

TEST_F(NodeConfig, AWriteWithAnAddressThatIsNotDottedIpv4SendsNothingAndSaysWhichField) {
  struct Case {
    vcl::TEdit* TForm1::*field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {&TForm1::Edit_IPAddr, "192.168.1", "IP address '192.168.1' is not a valid IPv4 address"},
      {&TForm1::Edit_Mask, "255.255.255.256", "Mask '255.255.255.256' is not a valid IPv4 address"},
      {&TForm1::Edit_gateway, "", "Gateway '' is not a valid IPv4 address"},
      {&TForm1::Edit_IPAddr, "node.local", "IP address 'node.local' is not a valid IPv4 address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // All three fields are made valid again, since the previous case left one of them broken and
    // the message could then name the wrong field.
    f.Edit_IPAddr->UserPaste("192.168.1.50");
    f.Edit_Mask->UserPaste("255.255.255.0");
    f.Edit_gateway->UserPaste("192.168.1.1");
    f.SpeedButton6->UserClick();
    program.Endpoint().Take();
    program.NewLog();
    (f.*c.field)->UserPaste(c.text);
    f.SpeedButton7->UserClick();
    EXPECT_EQ(program.TakeErrors(), Lines{c.message});
    EXPECT_EQ(program.Endpoint().Count(), 0u);
    // The button stays, unlike after a write that was sent, so the user can correct the field and
    // click again without another read.
    EXPECT_TRUE(f.SpeedButton7->Visible());
    EXPECT_TRUE(program.NewLog().empty());
  }
}

TEST_F(NodeConfig, TheSelectedNodesIpProgReplyFillsTheNetworkFieldsAndPollsAgain) {
  struct Case {
    std::uint8_t status;
    const char* mode;
  };
  // Bit 0x40 alone decides the mode: 0xC4 is 0x80 + 0x40 + 0x04 and means DHCP, while 0x80 lacks
  // the bit and means static.
  const Case cases[] = {{0x40, "Dynamic DHCP address"},
                        {0x00, "static ip address"},
                        {0x80, "static ip address"},
                        {0xC4, "Dynamic DHCP address"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    f.ComboBox_dhcp->UserSelect(c.status & 0x40 ? 0 : 1);  // the opposite of what the reply brings
    f.SpeedButton6->UserClick();
    EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", kArtIpProgRead}}));
    program.NewLog();
    program.Receive(ArtIpProgReply({10, 0, 0, 7}, {255, 0, 0, 0}, c.status, {10, 0, 0, 254}), "192.168.1.20");
    EXPECT_EQ(program.NewLog(), (Lines{"Receive from IP192.168.1.20 OpIpProgReply:",
                                       "Send To IP:192.168.1.255 Art-Net Poll Length:18"}));
    EXPECT_EQ(f.Edit_IPAddr->Text(), "10.0.0.7");
    EXPECT_EQ(f.Edit_Mask->Text(), "255.0.0.0");
    EXPECT_EQ(f.Edit_gateway->Text(), "10.0.0.254");
    EXPECT_EQ(f.ComboBox_dhcp->Text(), c.mode);
    EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.255", kArtPoll}}));
  }
}

}  // namespace

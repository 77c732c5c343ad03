// Finding nodes: the two ArtPolls of the search button, ArtPollReply into the node table, the tree and
// the MAC selector, the "Art-Net" page filled from a reply or a stored node, and clearing it all.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::golden::ArtPollReply;
using lumivane::golden::kArtPoll;
using lumivane::golden::PollReplyFields;
using lumivane::testing::BytesMatch;
using lumivane::testing::TestProgram;
using Lines = std::vector<std::string>;

class NodeDiscovery : public ::testing::Test {
 protected:
  NodeDiscovery() {
    // Startup traffic and log lines are dropped, so a test that expects an empty endpoint or log
    // speaks only of its own steps.
    program.Endpoint().Take();
    program.NewLog();
  }

  // The sender address and the IP inside the reply are separate inputs. The table, the tree and
  // the IP field take the one in the reply, so a test may leave the sender at its default while
  // the node reports another address.
  void Reply(const PollReplyFields& fields, const std::string& from = "192.168.1.20") {
    program.Receive(ArtPollReply(fields), from);
  }

  std::array<std::string, 4> PageUniverses() const {
    return {f.Edit_Universe1->Text(), f.Edit_Universe2->Text(), f.Edit_Universe3->Text(),
            f.Edit_Universe4->Text()};
  }

  TestProgram program;
  // Refers into program and so has to be declared after it.
  TForm1& f = program.Form1();
};

// The MAC is what identifies a node, so a new last byte is enough to get a separate record. The
// other five bytes keep the defaults 00:1A:2B:3C:4D.
PollReplyFields NodeWithMac(std::uint8_t last_mac_byte, std::array<std::uint8_t, 4> ip) {
  PollReplyFields n;
  n.mac[5] = last_mac_byte;
  n.ip = ip;
  return n;
}

TEST_F(NodeDiscovery, SearchButtonSendsTwoArtPolls50MsApartAndLogsThem) {
  f.SpeedButton1->UserClick();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& s : sent) {
    EXPECT_EQ(s.host, "192.168.1.255");
    EXPECT_EQ(s.port, 6454);
    EXPECT_TRUE(BytesMatch(kArtPoll, s.bytes));
  }
  // The gap is compared exactly, so the second poll has to be stamped 50 ms after the first, not
  // merely later.
  EXPECT_EQ(sent[1].at - sent[0].at, std::chrono::milliseconds(50));
  EXPECT_EQ(program.NewLog(), (Lines{"Find nodes...", "Send To IP:192.168.1.255 Art-Net Poll Length:18",
                                     "Send To IP:192.168.1.255 Art-Net Poll Length:18"}));
}

TEST_F(NodeDiscovery, ArtPollAfterAnArtDmxSendsOnlyItsOwn18Bytes) {
  // An ArtDmx is longer than a poll, so sending it first would expose bytes or a length carried
  // over into the second packet.
  f.SendArtDmx();
  f.SendArtPoll();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(BytesMatch(kArtPoll, sent[1].bytes));
}

TEST_F(NodeDiscovery, FirstReplyAddsRecordTreeItemAndSelectedSelectorEntry) {
  Reply({});
  EXPECT_EQ(program.NewLog(),
            Lines{"Receive from IP:192.168.1.20 OpPollReply Node oneMAC:00:1A:2B:3C:4D:5E:"});
  ASSERT_EQ(f.Nodes.NodeCount, 1);
  EXPECT_EQ(f.Nodes.NodeTable[0].MacAddress,
            (std::array<std::uint8_t, 6>{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
  EXPECT_EQ(f.Nodes.NodeTable[0].IpAddress, (std::array<std::uint8_t, 4>{192, 168, 1, 20}));
  EXPECT_EQ(f.Nodes.NodeTable[0].Universe, (std::array<std::uint16_t, 4>{0, 1, 2, 3}));
  ASSERT_EQ(f.TreeView1->Count(), 1u);
  // The tree numbers nodes from 0, as the table does, while the selector below numbers them from
  // 1.
  EXPECT_EQ(f.TreeView1->ItemText(0), "0[192.168.1.20]Node oneMAC:00:1A:2B:3C:4D:5E:");
  EXPECT_EQ(f.ComboBox_MAC->Items(), Lines{"No.1-00:1A:2B:3C:4D:5E:"});
  EXPECT_EQ(f.ComboBox_MAC->ItemIndex(), 0);
  EXPECT_EQ(f.Edit_IPAddr->Text(), "192.168.1.20");
}

TEST_F(NodeDiscovery, SameMacFromANewAddressUpdatesItsRecordAndTreeTextButAddsNoEntry) {
  Reply({});
  PollReplyFields moved;
  // The MAC stays at its default, so this is the same node on a new address: its record and tree
  // text change in place, and neither list grows.
  moved.ip = {192, 168, 1, 21};
  moved.sw_out = {4, 5, 6, 7};
  Reply(moved, "192.168.1.21");
  ASSERT_EQ(f.Nodes.NodeCount, 1);
  EXPECT_EQ(f.Nodes.NodeTable[0].IpAddress, (std::array<std::uint8_t, 4>{192, 168, 1, 21}));
  EXPECT_EQ(f.Nodes.NodeTable[0].Universe,
            (std::array<std::uint16_t, 4>{4, 5, 6, 7}));  // a page reply brings the node's universes
  EXPECT_EQ(f.TreeView1->Count(), 1u);
  EXPECT_EQ(f.TreeView1->ItemText(0), "0[192.168.1.21]Node oneMAC:00:1A:2B:3C:4D:5E:");
  EXPECT_EQ(f.ComboBox_MAC->Items(), Lines{"No.1-00:1A:2B:3C:4D:5E:"});
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"4", "5", "6", "7"}));
}

TEST_F(NodeDiscovery, UniversesTakeNetAndSubNetWholeAndOnlyTheLowNibbleOfEachSwOut) {
  struct Case {
    std::uint8_t net, sub;
    std::array<std::uint8_t, 4> sw_out;
    std::array<std::string, 4> page;
  };
  // Each universe is net * 256 + sub * 16 + the low nibble of the switch. In the third row 0x7F
  // and 0x0F give 32752, to which 0x0F, 0x00, 0x0A and 0x0E add 15, 0, 10 and 14. In the second
  // row 0xF0 counts as 0 and 0xFF as 15.
  const Case cases[] = {
      {1, 2, {0x03, 0x14, 0x05, 0x0F}, {"291", "292", "293", "303"}},
      {0, 0, {0xF0, 0xFF, 0x00, 0x01}, {"0", "15", "0", "1"}},
      {0x7F, 0x0F, {0x0F, 0x00, 0x0A, 0x0E}, {"32767", "32752", "32762", "32766"}},
      // Unmasked switches reach past 15 bits; the edits then hold the value within range.
      {0xFF, 0x00, {0x01, 0x02, 0x03, 0x04}, {"32767", "32767", "32767", "32767"}},
  };
  std::uint8_t mac = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.net) + "/" + std::to_string(c.sub));
    // A fresh MAC per case adds a new record each time, which is why the last record of the table
    // is the one to look at below.
    PollReplyFields n = NodeWithMac(mac++, {192, 168, 1, 30});
    n.net_switch = c.net;
    n.sub_switch = c.sub;
    n.sw_out = c.sw_out;
    Reply(n);
    EXPECT_EQ(PageUniverses(), c.page);
    EXPECT_EQ(f.UpDownUniverse1->Position(), std::stoi(c.page[0]));
    EXPECT_EQ(f.UpDownUniverse4->Position(), std::stoi(c.page[3]));
    const auto& stored = f.Nodes.NodeTable[static_cast<std::size_t>(f.Nodes.NodeCount - 1)].Universe;
    // The table must agree with the page even in the last row, where 0xFF and 0x01 make 65281: the
    // stored value is the limited 32767, not the raw sum.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(std::to_string(stored[k]), c.page[k]);
  }
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST_F(NodeDiscovery, OnlyBindIndex0And1FillThePageAndANewNodeKeepsTheUniversesItReports) {
  struct Case {
    std::uint8_t bind_index;
    bool fills_page;
  };
  // Bind indexes 0 and 1 stand for the root device, whose ports the page shows. Higher ones
  // describe further port groups and must not overwrite what the user sees.
  const Case cases[] = {{0, true}, {1, true}, {2, false}, {0xFF, false}};
  std::uint8_t mac = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bind_index));
    f.Edit_IPAddr->SetText("10.0.0.1");
    // Port A goes first because the others follow its Net and Sub-Net: 20 is Net 0, Sub-Net 1,
    // which allows 16 to 31 and so the 21, 22 and 23 below.
    f.Edit_Universe1->UserPaste("20");
    f.Edit_Universe2->UserPaste("21");
    f.Edit_Universe3->UserPaste("22");
    f.Edit_Universe4->UserPaste("23");
    PollReplyFields n = NodeWithMac(mac++, {192, 168, 1, 40});
    n.sw_out = {8, 9, 10, 11};
    n.bind_index = c.bind_index;
    Reply(n);
    const std::array<std::string, 4> page = PageUniverses();
    const std::array<std::string, 4> from_reply{"8", "9", "10", "11"};
    const std::array<std::string, 4> as_before{"20", "21", "22", "23"};
    EXPECT_EQ(page, c.fills_page ? from_reply : as_before);
    EXPECT_EQ(f.Edit_IPAddr->Text(), c.fills_page ? "192.168.1.40" : "10.0.0.1");
    const auto& stored = f.Nodes.NodeTable[static_cast<std::size_t>(f.Nodes.NodeCount - 1)].Universe;
    // Checked for every bind index: a reply that leaves the page alone must still store its own 8
    // to 11, not the 20 to 23 the page holds.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(std::to_string(stored[k]), from_reply[k]);
  }
}

TEST_F(NodeDiscovery, ALongNameOf64BytesWithoutATerminatorIsShownWhole) {
  PollReplyFields n;
  // Fills LongName to its last byte, offsets 44 to 107, so no zero ends it. The reader has to stop
  // at 64 bytes, or the text would run on into NodeReport at offset 108.
  n.long_name = std::string(64, 'N');
  Reply(n);
  EXPECT_EQ(program.NewLog(), Lines{"Receive from IP:192.168.1.20 OpPollReply " + std::string(64, 'N') +
                                    "MAC:00:1A:2B:3C:4D:5E:"});
  EXPECT_EQ(f.TreeView1->ItemText(0), "0[192.168.1.20]" + std::string(64, 'N') + "MAC:00:1A:2B:3C:4D:5E:");
}

TEST_F(NodeDiscovery, ALongNameInTheChineseCodePageIsShownAsItsCharacters) {
  PollReplyFields n;
  // Four bytes make two characters, so the name has to be converted from the code page before it
  // joins the tree text.
  n.long_name = "\xC1\xE9\xB9\xE2";  // 灵光 in CP936
  Reply(n);
  EXPECT_EQ(f.TreeView1->ItemText(0), "0[192.168.1.20]灵光MAC:00:1A:2B:3C:4D:5E:");
}

TEST_F(NodeDiscovery, PickingATreeItemOrSelectorEntryShowsThatNode) {
  PollReplyFields a = NodeWithMac(0x01, {192, 168, 1, 20});
  a.sw_out = {1, 2, 3, 4};
  PollReplyFields b = NodeWithMac(0x02, {192, 168, 1, 21});
  b.long_name = "Node two";
  b.sw_out = {5, 6, 7, 8};
  Reply(a);
  Reply(b, "192.168.1.21");
  program.NewLog();
  // A value that no reply brought, so it would be seen if picking a node touched the mask.
  f.Edit_Mask->SetText("255.255.0.0");

  f.TreeView1->UserSelect(0);
  EXPECT_EQ(f.Edit_IPAddr->Text(), "192.168.1.20");
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"1", "2", "3", "4"}));
  EXPECT_EQ(f.UpDownUniverse2->Position(), 2);
  EXPECT_EQ(f.ComboBox_MAC->ItemIndex(), 0);
  EXPECT_EQ(f.Edit_Mask->Text(), "255.255.0.0");  // network settings come only from ArtIpProgReply
  // A pick in the tree logs the text of the item, while the pick in the selector below logs
  // nothing.
  EXPECT_EQ(program.NewLog(), Lines{"0[192.168.1.20]Node oneMAC:00:1A:2B:3C:4D:01:"});

  f.ComboBox_MAC->UserSelect(1);
  EXPECT_EQ(f.Edit_IPAddr->Text(), "192.168.1.21");
  EXPECT_EQ(PageUniverses(), (std::array<std::string, 4>{"5", "6", "7", "8"}));
  EXPECT_TRUE(program.NewLog().empty());
  // Nothing has been taken since the fixture was set up, so this also shows that the two replies
  // caused no packet. Picking a node works from the stored record alone.
  EXPECT_TRUE(program.Endpoint().Take().empty());
}

TEST_F(NodeDiscovery, ClearEmptiesNodesAndDevicesAndNumberingStartsAgain) {
  Reply(NodeWithMac(0x01, {192, 168, 1, 20}));
  Reply(NodeWithMac(0x02, {192, 168, 1, 21}));
  f.TreeView1->UserSelect(1);
  // Two devices as discovery would have left them.
  f.Devices.UidTable[0] = {0x0D0A00000123, 7, 1, 12, 4};
  f.Devices.UidTable[1] = {0x0D0A00000124, 7, 0, 8, 16};
  f.Devices.DeviceCount = 2;
  // StartSlot counts from 0 and the shown address from 1: slot 4 reads Addr:005 and slot 16 reads
  // Addr:017. The footprint is shown as it is, 12 as Ch:012.
  f.ComboBox_UID->AddItem("1 UID:0x0D0A00000123 Addr:005 Ch:012 Uni:7");
  f.ComboBox_UID->AddItem("2 UID:0x0D0A00000124 Addr:017 Ch:008 Uni:7");
  program.NewLog();

  f.SpeedButton3->UserClick();
  EXPECT_EQ(f.Nodes.NodeCount, 0);
  EXPECT_EQ(f.TreeView1->Count(), 0u);
  EXPECT_TRUE(f.ComboBox_MAC->Items().empty());
  // The records keep their other values, so the count and the wiped MAC are what make them free.
  // Code that reads the tables must go by the count.
  EXPECT_EQ(f.Nodes.NodeTable[1].MacAddress, (std::array<std::uint8_t, 6>{}));
  EXPECT_EQ(f.Nodes.NodeTable[1].IpAddress,
            (std::array<std::uint8_t, 4>{192, 168, 1, 21}));  // only the MAC is wiped
  EXPECT_EQ(f.Devices.DeviceCount, 0);
  EXPECT_TRUE(f.ComboBox_UID->Items().empty());
  // Devices are cleared in the same way: the UID becomes 0, while the Port-Address, footprint and
  // start slot of the second record stay, as checked below.
  EXPECT_EQ(f.Devices.UidTable[0].Uid, 0u);
  EXPECT_EQ(f.Devices.UidTable[1].Uid, 0u);
  EXPECT_EQ(f.Devices.UidTable[1].PortAddress, 7);
  EXPECT_EQ(f.Devices.UidTable[1].Footprint, 8);
  EXPECT_EQ(f.Devices.UidTable[1].StartSlot, 16);
  EXPECT_TRUE(program.NewLog().empty());
  EXPECT_TRUE(program.Endpoint().Take().empty());

  // This node was number 1 before the clear. Now it must count as new and take record 0 and
  // selector entry No.1.
  Reply(NodeWithMac(0x02, {192, 168, 1, 21}), "192.168.1.21");
  ASSERT_EQ(f.Nodes.NodeCount, 1);
  EXPECT_EQ(f.TreeView1->ItemText(0), "0[192.168.1.21]Node oneMAC:00:1A:2B:3C:4D:02:");
  EXPECT_EQ(f.ComboBox_MAC->Items(), Lines{"No.1-00:1A:2B:3C:4D:02:"});
}

TEST_F(NodeDiscovery, AFullTableStoresNoFurtherNodeAndSaysSoOncePerSearch) {
  for (int i = 0; i < 256; ++i) {
    PollReplyFields n;
    // For 0 to 255 the high byte is 0 and the last byte differs, giving 256 separate nodes. The
    // extra node below has 01:00 as its last two bytes, the value that i = 256 would give.
    n.mac = {0x02, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
    n.ip = {10, 0, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
    Reply(n);
  }
  ASSERT_EQ(f.Nodes.NodeCount, 256);
  EXPECT_EQ(f.ComboBox_MAC->Items().back(), "No.256-02:00:00:00:00:FF:");
  program.NewLog();

  PollReplyFields extra;
  extra.mac = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00};
  extra.ip = {10, 0, 1, 0};
  PollReplyFields another = extra;
  another.mac[5] = 0x01;
  another.ip = {10, 0, 1, 1};
  Reply(extra, "10.0.1.0");
  Reply(extra, "10.0.1.0");
  Reply(another, "10.0.1.1");
  // Every reply is logged as received, stored or not. The line about the full table comes right
  // after the first reply that finds no room.
  const Lines full = {
      "Receive from IP:10.0.1.0 OpPollReply Node oneMAC:02:00:00:00:01:00:",
      "Node table full (256 nodes), not stored: IP:10.0.1.0 MAC:02:00:00:00:01:00: (further nodes are not "
      "stored until the list is cleared)",
      "Receive from IP:10.0.1.1 OpPollReply Node oneMAC:02:00:00:00:01:01:",
  };
  // Once for the first node turned away, however many replies and nodes follow.
  EXPECT_EQ(program.NewLog(), (Lines{full[0], full[1], full[0], full[2]}));
  // The next search says it once more.
  f.SpeedButton1->UserClick();
  // Takes the two polls of the search, whose click also re-armed the message about the full table.
  EXPECT_EQ(program.Endpoint().Take().size(), 2u);
  program.NewLog();
  Reply(extra, "10.0.1.0");
  Reply(extra, "10.0.1.0");
  EXPECT_EQ(program.NewLog(), (Lines{full[0], full[1], full[0]}));
  EXPECT_EQ(f.Nodes.NodeCount, 256);
  EXPECT_EQ(f.TreeView1->Count(), 256u);
  EXPECT_EQ(f.ComboBox_MAC->Items().size(), 256u);

  // A node already in the full table is still followed.
  PollReplyFields last;
  // The MAC of the node added with i = 255. A known MAC needs no free record, so its new address
  // must reach both the table and the tree although the table is full.
  last.mac = {0x02, 0x00, 0x00, 0x00, 0x00, 0xFF};
  last.ip = {10, 9, 9, 9};
  Reply(last, "10.9.9.9");
  EXPECT_EQ(f.Nodes.NodeTable[255].IpAddress, (std::array<std::uint8_t, 4>{10, 9, 9, 9}));
  EXPECT_EQ(f.TreeView1->ItemText(255), "255[10.9.9.9]Node oneMAC:02:00:00:00:00:FF:");
}

TEST_F(NodeDiscovery, ANewNodeIsAddedWholeWhenThePageHoldsAUniverseThatIsNotANumber) {
  f.Edit_Universe3->UserPaste("abc");
  // Discards the error that the paste itself raised, so that the check below speaks of the reply
  // alone.
  program.TakeErrors();
  PollReplyFields n;
  n.bind_index = 2;  // leaves the page as it is
  Reply(n);
  // Adding a node must not convert the page's edits. An error on "abc" halfway through could leave
  // a record without its tree item or selector entry, which the three counts below would show.
  EXPECT_TRUE(program.TakeErrors().empty());
  EXPECT_EQ(f.Nodes.NodeCount, 1);
  EXPECT_EQ(f.TreeView1->Count(), 1u);
  EXPECT_EQ(f.ComboBox_MAC->Items().size(), 1u);
  EXPECT_EQ(f.Edit_Universe3->Text(), "abc");
}

TEST_F(NodeDiscovery, AReplyCutOffBeforeTheEndOfItsMacIsIgnoredWithOneLinePerSenderAndSearch) {
  Reply({});
  program.NewLog();
  const auto full = ArtPollReply(NodeWithMac(0x77, {192, 168, 1, 50}));
  // The MAC takes offsets 201 to 206, so 207 bytes are the least that hold it, and 206 is the
  // longest reply still refused. All three come from one sender, so just the first, with 12 bytes,
  // is logged.
  for (const std::size_t length : {12u, 100u, 206u}) {
    SCOPED_TRACE(length);
    program.Receive(
        std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)),
        "192.168.1.50");
  }
  // Cut from the same reply but sent from another address: the message is limited by sender, not
  // by the MAC or IP in the packet, so this one gets its own line.
  program.Receive(std::vector<std::uint8_t>(full.begin(), full.begin() + 150), "192.168.1.51");
  EXPECT_EQ(program.NewLog(), (Lines{"Short ArtPollReply (12 bytes) from IP192.168.1.50 ignored",
                                     "Short ArtPollReply (150 bytes) from IP192.168.1.51 ignored"}));
  EXPECT_EQ(f.Nodes.NodeCount, 1);
  EXPECT_EQ(f.TreeView1->Count(), 1u);
  EXPECT_EQ(f.ComboBox_MAC->Items().size(), 1u);

  // A new search says it once more.
  f.SpeedButton1->UserClick();
  program.Endpoint().Take();
  program.NewLog();
  // The same sender and a length refused before. It is logged again because the click on the
  // search button forgot which senders had been reported.
  program.Receive(std::vector<std::uint8_t>(full.begin(), full.begin() + 206), "192.168.1.50");
  EXPECT_EQ(program.NewLog(), Lines{"Short ArtPollReply (206 bytes) from IP192.168.1.50 ignored"});
}

TEST_F(NodeDiscovery, AReplyThatEndsAfterItsMacButBeforeItsBindIndexReadsBindIndexZero) {
  // The first node's reply, bind index 2, leaves 2 in the receive buffer at offset 211.
  PollReplyFields first = NodeWithMac(0x01, {192, 168, 1, 20});
  // Bind index 2 would leave the page alone, so if the cut reply picked up this leftover byte, the
  // IP field at the end would not change.
  first.bind_index = 2;
  Reply(first);
  program.NewLog();
  auto cut = ArtPollReply(NodeWithMac(0x77, {192, 168, 1, 50}));
  cut.resize(207);  // through the MAC: ports, name and MAC are there, BindIndex is not
  program.Receive(cut, "192.168.1.50");
  // Through the MAC is enough for a node to be stored; the missing fields after it do not turn the
  // reply away.
  ASSERT_EQ(f.Nodes.NodeCount, 2);
  EXPECT_EQ(f.TreeView1->ItemText(1), "1[192.168.1.50]Node oneMAC:00:1A:2B:3C:4D:77:");
  // Bind index 0 refreshes the page.
  EXPECT_EQ(f.Edit_IPAddr->Text(), "192.168.1.50");
}

}  // namespace

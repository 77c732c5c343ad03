// Replies are outside input: an advertised address that names no single host, a name holding control
// characters, and a write of settings no node could live with.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/shown_text.h"
#include "rdm/rdm_message.h"
#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::golden::ArtPollReply;
using lumivane::golden::kArtIpProgRead;
using lumivane::golden::PollReplyFields;
using lumivane::testing::TestProgram;
using Lines = std::vector<std::string>;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

class HostileReplies : public ::testing::Test {
 protected:
  // Starting the program already sends and logs. Both records are emptied here, so each test sees
  // only what it causes itself.
  HostileReplies() {
    program.Endpoint().Take();
    program.NewLog();
  }
  TestProgram program;  // one interface, 192.168.1.10/24: requests broadcast to 192.168.1.255
  TForm1& f = program.Form1();
};

TEST_F(HostileReplies, AnAdvertisedAddressIsUsedOnlyWhereANodeOfTheChosenNetworkCanHaveIt) {
  struct Case {
    std::array<std::uint8_t, 4> advertised;
    const char* sender;
    const char* used;
  };
  const std::vector<Case> cases{
      {{192, 168, 1, 20}, "192.168.1.20", "192.168.1.20"},  // its own: always
      {{127, 0, 0, 1}, "127.0.0.1", "127.0.0.1"},           // a simulator on this computer
      {{192, 168, 1, 30}, "192.168.1.77", "192.168.1.30"},  // another host of the chosen network
      {{0, 0, 0, 0}, "192.168.1.77", "192.168.1.77"},
      {{255, 255, 255, 255}, "192.168.1.77", "192.168.1.77"},
      {{192, 168, 1, 255}, "192.168.1.77", "192.168.1.77"},  // the chosen network's broadcast
      {{192, 168, 1, 0}, "192.168.1.77", "192.168.1.77"},    // and its network address
      {{224, 0, 0, 1}, "192.168.1.77", "192.168.1.77"},
      {{239, 255, 255, 250}, "192.168.1.77", "192.168.1.77"},
      {{192, 168, 1, 10}, "192.168.1.77", "192.168.1.77"},    // this computer's own
      {{127, 0, 0, 1}, "192.168.1.77", "192.168.1.77"},       // loopback, from elsewhere
      {{198, 19, 255, 255}, "192.168.1.77", "192.168.1.77"},  // another network's broadcast
      {{10, 1, 2, 3}, "192.168.1.77", "192.168.1.77"},        // another network's host
  };
  std::uint8_t mac = 0;
  for (const Case& c : cases) {
    const std::string advertised = std::to_string(c.advertised[0]) + "." + std::to_string(c.advertised[1]) +
                                   "." + std::to_string(c.advertised[2]) + "." +
                                   std::to_string(c.advertised[3]);
    SCOPED_TRACE(advertised + " from " + c.sender);
    PollReplyFields n;
    // A new last MAC byte makes each case a new node with its own row in the tree, so the same
    // counter also serves as the row's index below.
    n.mac[5] = mac;
    n.ip = c.advertised;
    const char hex[] = "0123456789ABCDEF";
    const std::string mac_text = std::string("00:1A:2B:3C:4D:") + hex[mac >> 4] + hex[mac & 0x0F] + ":";
    // Twice: the node's second reply says nothing more about its address.
    program.Receive(ArtPollReply(n), c.sender);
    program.Receive(ArtPollReply(n), c.sender);
    // The first reply logs the receive line, and the note as well where the address was not used.
    // The second reply adds only the receive line, so two or three lines are expected.
    Lines expected{"Receive from IP:" + advertised + " OpPollReply Node oneMAC:" + mac_text};
    if (advertised != c.used) {
      expected.push_back("Node MAC:" + mac_text + " advertises " + advertised +
                         ", which is no address of a node on the chosen network: requests go to " + c.used +
                         ", where its reply came from");
    }
    expected.push_back(expected.front());
    EXPECT_EQ(program.NewLog(), expected);
    EXPECT_EQ(f.TreeView1->ItemText(mac), std::to_string(mac) + "[" + c.used + "]Node oneMAC:" + mac_text);
    // The new node's address is put into the edit without a click on its row, so the request that
    // follows goes to it.
    EXPECT_EQ(f.Edit_IPAddr->Text(), c.used);
    // The requests go to that one node.
    f.SpeedButton6->UserClick();
    EXPECT_TRUE(program.Endpoint().SentExactly({{c.used, kArtIpProgRead}}));
    // Drops what the click logged, so that the next case compares only its own lines.
    program.NewLog();
    ++mac;
  }
  // The next search says it once more.
  f.SpeedButton1->UserClick();
  program.Endpoint().Take();
  program.NewLog();
  PollReplyFields again;
  // The MAC of the fourth case, a node whose address had been noted already. After the new search
  // its reply logs two lines again: the receive line and the note.
  again.mac[5] = 3;
  again.ip = {0, 0, 0, 0};
  program.Receive(ArtPollReply(again), "192.168.1.77");
  EXPECT_EQ(program.NewLog().size(), 2u);
}

TEST(HostileRepliesOnAPointToPointLink, OnlyTheSendersOwnAddressIsUsed) {
  for (const char* mask : {"255.255.255.254", "255.255.255.255"}) {
    SCOPED_TRACE(mask);
    lumivane::testing::TestProgramOptions options;
    options.interfaces = std::vector<platform::InterfaceAddress>{{"10.0.0.0", mask}};
    TestProgram program(options);
    PollReplyFields other_end;
    other_end.ip = {10, 0, 0, 1};
    program.Receive(ArtPollReply(other_end), "10.0.0.7");
    EXPECT_EQ(program.Form1().Edit_IPAddr->Text(), "10.0.0.7");
    PollReplyFields own;
    // A different MAC, so the second reply is that of another node and not an update of the first.
    own.mac[5] = 0x01;
    own.ip = {10, 0, 0, 1};
    program.Receive(ArtPollReply(own), "10.0.0.1");
    EXPECT_EQ(program.Form1().Edit_IPAddr->Text(), "10.0.0.1");
    program.Endpoint().Take();
  }
}

TEST_F(HostileReplies, ControlCharactersInANodesNameAreShownAsReplacementCharacters) {
  PollReplyFields n;
  // The line break would start a forged receive line in the log, and the escape character would
  // begin a terminal command. Each of the four control characters becomes one replacement, and
  // "[2J" stays as harmless plain text.
  n.long_name = "Evil\nReceive from IP:10.0.0.9 OpPollReply X\r\x1B[2J\x7F";
  program.Receive(ArtPollReply(n), "192.168.1.20");
  const std::string shown = "Evil" + kReplacement + "Receive from IP:10.0.0.9 OpPollReply X" + kReplacement +
                            kReplacement + "[2J" + kReplacement;
  EXPECT_EQ(program.NewLog(),
            Lines{"Receive from IP:192.168.1.20 OpPollReply " + shown + "MAC:00:1A:2B:3C:4D:5E:"});
  EXPECT_EQ(f.TreeView1->ItemText(0), "0[192.168.1.20]" + shown + "MAC:00:1A:2B:3C:4D:5E:");
}

TEST(ShownText, ReplacesEveryControlCharacterAndKeepsTheRest) {
  // The count goes by characters, not bytes: the two bytes of U+0085 give a single replacement.
  // The text with a zero byte is built with its length, since a plain literal would end at the
  // zero.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Node one", "Node one"},
      {"a\tb", "a" + kReplacement + "b"},
      {std::string("a\0b", 3), "a" + kReplacement + "b"},
      {"\x01\x1F", kReplacement + kReplacement},
      {"del\x7F", "del" + kReplacement},
      {"nel\xC2\x85", "nel" + kReplacement},  // U+0085, a C1 control
      {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},       // U+00A0 is no control
      {"灵光 DMX", "灵光 DMX"},
      {"\xC2", "\xC2"},  // a cut sequence is left to the display
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(platform::ControlCharactersReplaced(text), shown);
  }
}

TEST(ShownText, AnRdmDevicesTextsShowNoControlCharacters) {
  // The final 0 ends the text and leaves no mark, while the line break and the escape before it
  // are each replaced.
  const std::vector<std::uint8_t> label = {'L', 'a', 'b', '\n', 'e', 'l', 0x1B, 0};
  EXPECT_EQ(lumivane::rdm::ReplyText(label), "Lab" + kReplacement + "el" + kReplacement);
}

TEST_F(HostileReplies, AWriteOfAnAddressOrMaskNoNodeCanHaveIsRefusedWithNothingSent) {
  PollReplyFields n;
  program.Receive(ArtPollReply(n), "192.168.1.20");
  struct Case {
    const char* ip;
    const char* mask;
    const char* message;
  };
  const Case cases[] = {
      {"0.0.0.0", "255.255.255.0",
       "IP address '0.0.0.0' is no single host's address (not 0.0.0.0, 255.255.255.255 or multicast)"},
      {"255.255.255.255", "255.255.255.0",
       "IP address '255.255.255.255' is no single host's address (not 0.0.0.0, 255.255.255.255 or "
       "multicast)"},
      {"224.0.0.5", "255.255.255.0",
       "IP address '224.0.0.5' is no single host's address (not 0.0.0.0, 255.255.255.255 or multicast)"},
      {"239.1.2.3", "255.255.255.0",
       "IP address '239.1.2.3' is no single host's address (not 0.0.0.0, 255.255.255.255 or multicast)"},
      {"192.168.1.50", "255.0.255.0",
       "Mask '255.0.255.0' is not a subnet mask: its one-bits must come first"},
      {"192.168.1.50", "0.255.255.255",
       "Mask '0.255.255.255' is not a subnet mask: its one-bits must come first"},
      {"192.168.1.50", "255.255.255.253",
       "Mask '255.255.255.253' is not a subnet mask: its one-bits must come first"},
      {"192.168.1.50", "0.0.0.0",
       "Mask '0.0.0.0' is no subnet mask: it would put every address in the node's own network"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Every case begins with a new read. Its request and log lines are thrown away, so the count
    // of 0 below speaks of the write alone.
    f.SpeedButton6->UserClick();
    program.Endpoint().Take();
    program.NewLog();
    f.Edit_IPAddr->UserPaste(c.ip);
    f.Edit_Mask->UserPaste(c.mask);
    // A valid gateway, so that the single error expected can only come from the address or the
    // mask.
    f.Edit_gateway->UserPaste("192.168.1.1");
    f.SpeedButton7->UserClick();
    EXPECT_EQ(program.TakeErrors(), Lines{c.message});
    EXPECT_EQ(program.Endpoint().Count(), 0u);
    // The write button must stay after a refusal, so that the user can correct the entry and try
    // again.
    EXPECT_TRUE(f.SpeedButton7->Visible());
    EXPECT_TRUE(program.NewLog().empty());
  }
  // The masks a network has go through: the longest, the shortest, and one between.
  for (const char* mask : {"255.255.255.255", "255.255.255.252", "255.128.0.0"}) {
    SCOPED_TRACE(mask);
    f.SpeedButton6->UserClick();
    f.Edit_IPAddr->UserPaste("192.168.1.50");
    f.Edit_Mask->UserPaste(mask);
    f.SpeedButton7->UserClick();
    EXPECT_TRUE(program.TakeErrors().empty());
    // Nothing was taken between the two clicks: one packet is the read request and the other comes
    // from the write.
    EXPECT_EQ(program.Endpoint().Take().size(), 2u);
  }
}

}  // namespace

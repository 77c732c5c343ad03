// The node details window: a double click or Enter on a node opens every field of its last ArtPollReply,
// refreshed by each reply; the indicator buttons send an ArtAddress that changes nothing else, and the
// next reply's Status1 says what the node shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "artnet/node_details.h"
#include "artnet/node_details_window.h"
#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TFormNode;
using lumivane::golden::ArtPollReply;
using lumivane::golden::PollReplyFields;
using lumivane::testing::TestProgram;
using Lines = std::vector<std::string>;

// Every field of the reply set to a value of its own, so that a field read from the wrong offset shows.
std::vector<std::uint8_t> FullReply(std::uint8_t status1) {
  PollReplyFields f;  // IP 192.168.1.20, long name "Node one", MAC 00:1a:2b:3c:4d:5e, bind index 1
  f.net_switch = 0x02;
  f.sub_switch = 0x03;
  f.sw_out = {0x04, 0x05, 0x06, 0x07};
  std::vector<std::uint8_t> p = ArtPollReply(f);
  p[16] = 0x01, p[17] = 0x02;              // VersInfo 0x0102, high byte first
  p[20] = 0x12, p[21] = 0x34;              // Oem 0x1234, high byte first
  p[22] = 0x05;                            // UbeaVersion
  p[23] = status1;                         // Status1
  p[24] = 0x70, p[25] = 0x7A;              // EstaMan 0x7a70, low byte first
  const std::string short_name = "Short";  // ShortName (offsets 26..43)
  for (std::size_t i = 0; i < short_name.size(); ++i) p[26 + i] = static_cast<std::uint8_t>(short_name[i]);
  const std::string report = "#0001 [0042] Power on";  // NodeReport (offsets 108..171)
  for (std::size_t i = 0; i < report.size(); ++i) p[108 + i] = static_cast<std::uint8_t>(report[i]);
  p[173] = 2;                           // NumPortsLo: two ports
  p[174] = 0x80, p[175] = 0xC5;         // PortTypes: port 1 output DMX512, port 2 both Art-Net
  p[178] = 0x00, p[179] = 0x80 | 0x04;  // GoodInput: port 2 data received and receive errors
  p[182] = 0x80 | 0x04, p[183] = 0x00;  // GoodOutputA: port 1 data transmitted and short detected
  p[186] = 0x00, p[187] = 0x09;         // SwIn: port 2 listens on universe 9
  p[194] = 100;                         // AcnPriority
  p[195] = 0x11;                        // SwMacro
  p[196] = 0x22;                        // SwRemote
  p[200] = 0x00;                        // Style: StNode
  p[207] = 192, p[208] = 168, p[209] = 1, p[210] = 20;  // BindIp
  p[212] = 0x0E;                                        // Status2: DHCP on, DHCP capable, 15-bit
  p[213] = 0x40, p[214] = 0x80;                         // GoodOutputB: port 1 continuous, port 2 RDM off
  p[217] = 0x60;                                        // Status3: failsafe zero, failsafe supported
  p[218] = 0x7A, p[219] = 0x70, p[220] = 0x00, p[221] = 0x00, p[222] = 0x00, p[223] = 0x01;  // DefaultResp
  p[224] = 0xAB, p[225] = 0xCD;                                                              // User
  p[226] = 0x00, p[227] = 44;                                                                // RefreshRate
  return p;
}

class NodeDetails : public ::testing::Test {
 protected:
  NodeDetails() {
    program.Receive(FullReply(0xE2), "192.168.1.20");  // indicators normal, set on the network, RDM
    program.NewLog();
  }
  TFormNode& Window() { return *program.Form1().NodeDetails; }
  std::vector<std::string> Shown() { return Window().MemoDetails->Lines(); }

  TestProgram program;
};

TEST_F(NodeDetails, DoubleClickShowsEveryFieldOfTheLastReply) {
  EXPECT_FALSE(Window().Visible());
  program.Form1().TreeView1->UserDoubleClick(0);
  ASSERT_TRUE(Window().Visible());
  EXPECT_EQ(Shown(), (Lines{
                         "IP: 192.168.1.20  UDP port: 6454",
                         "MAC: 00:1a:2b:3c:4d:5e",
                         "Bind IP: 192.168.1.20  bind index: 1",
                         "Short name: Short",
                         "Long name: Node one",
                         "Node report: #0001 [0042] Power on",
                         "Firmware: 0x0102  UBEA: 5",
                         "OEM: 0x1234  ESTA: 0x7a70",
                         "Style: 0x00 node",
                         "Status1: 0xe2  indicators: normal  Port-Address set by: network  rdm",
                         "Status2: 0x0e  dhcp dhcp_capable port_address_15bit",
                         "Status3: 0x60  failsafe: zero  failsafe_supported",
                         "Net: 2  Sub-Net: 3  ports: 2",
                         "Port 1: output dmx512  in: 560  out: 564",
                         "Port 1 input status: -",
                         "Port 1 output status: data_transmitted short_detected output_continuous",
                         "Port 2: both artnet  in: 569  out: 565",
                         "Port 2 input status: data_received receive_errors",
                         "Port 2 output status: rdm_disabled",
                         "Port 3: none dmx512  in: 560  out: 566",
                         "Port 3 input status: -",
                         "Port 3 output status: -",
                         "Port 4: none dmx512  in: 560  out: 567",
                         "Port 4 input status: -",
                         "Port 4 output status: -",
                         "sACN priority: 100  macro: 0x11  remote: 0x22",
                         "Default responder: 7a70:00000001",
                         "User: 0xabcd  refresh rate: 44",
                         "Reply length: 239 bytes",
                     }));
  EXPECT_EQ(Window().LabelIndicators->Caption(), "Indicators: normal");
  program.Form1().NodeDetails->ButtonCopy->UserClick();
  EXPECT_EQ(program.FrontEnd().clipboard.substr(0, 49), "IP: 192.168.1.20  UDP port: 6454\nMAC: 00:1a:2b:3c");
  EXPECT_EQ(program.FrontEnd().clipboard.back(), '\n');
  EXPECT_EQ(std::count(program.FrontEnd().clipboard.begin(), program.FrontEnd().clipboard.end(), '\n'), 29);
}

TEST_F(NodeDetails, EnterOnTheSelectedNodeOpensItAndOtherKeysDoNot) {
  program.Form1().TreeView1->UserSelect(0);
  program.NewLog();
  program.Form1().TreeView1->UserKeyDown(40);  // VK_DOWN
  EXPECT_FALSE(Window().Visible());
  program.Form1().TreeView1->UserKeyDown(13);  // VK_RETURN
  EXPECT_TRUE(Window().Visible());
  EXPECT_EQ(Shown().at(4), "Long name: Node one");
}

TEST_F(NodeDetails, EachReplyOfTheNodeRefreshesItAndOtherNodesLeaveItAlone) {
  program.Form1().TreeView1->UserDoubleClick(0);
  PollReplyFields other;
  other.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x99};
  other.long_name = "Other node";
  program.Receive(ArtPollReply(other), "192.168.1.21");
  EXPECT_EQ(Shown().at(4), "Long name: Node one");
  // The same node's reply for bind index 2 describes another of its port groups, not the one shown.
  PollReplyFields second_bind;
  second_bind.bind_index = 2;
  second_bind.long_name = "Node one, ports 5-8";
  program.Receive(ArtPollReply(second_bind), "192.168.1.20");
  EXPECT_EQ(Shown().at(4), "Long name: Node one");
  std::vector<std::uint8_t> renamed = FullReply(0xE2);
  renamed[44] = 'M';  // LongName "Mode one"
  program.Receive(renamed, "192.168.1.20");
  EXPECT_EQ(Shown().at(4), "Long name: Mode one");
}

// The ArtAddress of an indicator command: every field but the command says "no change".
std::vector<std::uint8_t> LedArtAddress(std::uint8_t command) {
  std::vector<std::uint8_t> p = {
      'A',  'r',  't', '-', 'N', 'e', 't', 0,  // ID
      0x00, 0x60,                              // OpCode 0x6000 (OpAddress), low byte first
      0x00, 14,                                // ProtVer 14
      0x7F,                                    // NetSwitch: no change
      0x01,                                    // BindIndex: the root device
  };
  p.resize(14 + 18 + 64, 0);                      // PortName, LongName: empty, no change
  for (int i = 0; i < 4; ++i) p.push_back(0x7F);  // SwIn[4]: no change
  for (int i = 0; i < 4; ++i) p.push_back(0x7F);  // SwOut[4]: no change
  p.push_back(0x7F);                              // SubSwitch: no change
  p.push_back(0xFF);                              // AcnPriority 255: no change
  p.push_back(command);                           // Command
  p.resize(108, 0);                               // the length the window sends
  return p;
}

TEST_F(NodeDetails, IndicatorButtonsSendOnlyTheCommandAndTheNextReplyTellsTheState) {
  program.Form1().TreeView1->UserDoubleClick(0);
  program.NewLog();
  struct Case {
    vcl::TSpeedButton* button;
    std::uint8_t command;
    std::uint8_t status1;  // the node's next reply
    std::string state;
  };
  const Case cases[] = {
      {Window().ButtonLocateOn, 0x04, 0x62, "locate"},
      {Window().ButtonMute, 0x03, 0xA2, "mute"},
      {Window().ButtonLocateOff, 0x02, 0xE2, "normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.button->UserClick();
    EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.20", LedArtAddress(c.command)}}));
    EXPECT_EQ(program.NewLog(), Lines{"Send To IP:192.168.1.20 Art-Net OpAddress Length:108"});
    EXPECT_EQ(Window().LabelIndicators->Caption(),
              "Indicators: normal (sent: " + c.state + ", waiting for the node's reply)");
    program.Receive(FullReply(c.status1), "192.168.1.20");
    EXPECT_EQ(program.NewLog().back(),
              "Node 192.168.1.20 shows its indicators " + c.state + " (asked: " + c.state + ")");
    EXPECT_EQ(Window().LabelIndicators->Caption(), "Indicators: " + c.state);
    // Said once: a reply that follows no command only refreshes the window.
    program.Receive(FullReply(c.status1), "192.168.1.20");
    EXPECT_EQ(program.NewLog().size(), 1u);
    program.Receive(FullReply(0xE2), "192.168.1.20");
    program.NewLog();
  }
}

TEST_F(NodeDetails, ANodeThatIgnoresTheCommandIsReportedAsItShows) {
  program.Form1().TreeView1->UserDoubleClick(0);
  Window().ButtonLocateOn->UserClick();
  program.Endpoint().Take();
  program.NewLog();
  program.Receive(FullReply(0xE2), "192.168.1.20");
  EXPECT_EQ(program.NewLog().back(), "Node 192.168.1.20 shows its indicators normal (asked: locate)");
}

}  // namespace

namespace {

TEST(NodeDetailsText, LabelsComeFromTheLanguageShownAndTheWireFieldsStayAsSent) {
  const lumivane::TextTable chinese = lumivane::TextTable::FromFileText(
      "[Texts]\nLong name: %1=\xB3\xA4\xC3\xFB\xB3\xC6\xA3\xBA%1\n");  // 长名称：%1 in code page 936
  const std::vector<std::uint8_t> bytes = FullReply(0xE2);
  const auto reply = lumivane::artnet::ParseArtPollReply(bytes);
  const Lines lines = lumivane::artnet::NodeDetailsLines(reply, chinese);
  EXPECT_EQ(lines.at(4), "长名称：Node one");
  EXPECT_EQ(lines.at(3), "Short name: Short");  // no entry: the built-in form
  EXPECT_EQ(lumivane::artnet::NodeDetailsText({"a", "b"}), "a\nb\n");
}

}  // namespace

// The Art-Net header, the transmit and receive buffers, and the dispatch of received packets.
#include <gtest/gtest.h>

#include <vector>

#include "artnet/packet_id.h"
#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::artnet::OpCode;
using lumivane::testing::BytesMatch;
using lumivane::testing::TestProgram;

// Checks how outgoing headers are built and sent and how incoming datagrams are identified,
// buffered and handed on. Tests that need the program create their own TestProgram, so buffers,
// node list and log start afresh. Packets go out through BeginTxPacket and then SendTxPacket and
// are collected from Endpoint(); datagrams come in through Receive, and their effect is read from
// RxPacket or from the log. NewLog() is called once before the datagram under test to drop earlier
// lines, so the next call returns just the lines that datagram caused.
std::vector<std::uint8_t> PollReply() { return lumivane::golden::ArtPollReply({}); }

TEST(ClassifyPacketId, RecognisesArtNetAndMadrixByAllEightBytes) {
  struct Case {
    std::vector<std::uint8_t> head;
    lumivane::artnet::PacketId id;
  };
  // The rejected rows are near misses. The seven-byte one lacks just the final zero, so padding a
  // short head with zeros would wrongly turn it into Art-Net.
  const Case cases[] = {
      {{'A', 'r', 't', '-', 'N', 'e', 't', 0}, lumivane::artnet::PacketId::ArtNet},
      {{'M', 'a', 'd', 'r', 'i', 'x', 'N', 0}, lumivane::artnet::PacketId::Madrix},
      {{'A', 'r', 't', '-', 'N', 'e', 't', 'X'}, lumivane::artnet::PacketId::Other},
      {{'a', 'r', 't', '-', 'N', 'e', 't', 0}, lumivane::artnet::PacketId::Other},
      {{'A', 'r', 't', '-', 'N', 'e', 't'}, lumivane::artnet::PacketId::Other},
      {{}, lumivane::artnet::PacketId::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(lumivane::ClassifyPacketId(c.head), c.id);
}

TEST(BeginTxPacket, WritesTheHeaderAndZeroesOnlyThePacketsOwnBytes) {
  TestProgram program;
  auto& f = program.Form1();
  // A non-zero fill tells bytes that were zeroed from bytes never touched.
  f.TxPacket.fill(0xEE);
  f.BeginTxPacket(OpCode::Poll, 18);
  const std::uint8_t expected[] = {
      'A',  'r',  't', '-', 'N', 'e', 't', 0,  // ID
      0x00, 0x20,                              // OpCode 0x2000, low byte first
      0,    14,                                // ProtVerHi, ProtVerLo
      0,    0,    0,   0,   0,   0,            // the packet's own fields, zeroed
      0xEE, 0xEE,                              // beyond n: what an earlier packet left
  };
  // Compares 20 bytes for an 18-byte packet, so the last two show that clearing stops at n.
  EXPECT_TRUE(BytesMatch(expected, std::span(f.TxPacket).first(20)));
}

TEST(SendTxPacket, SendsExactlyTheFirstNBytesAfterALongerPacket) {
  TestProgram program;
  auto& f = program.Form1();
  // The 530-byte packet goes first, leaving the buffer in use far past byte 18; a length
  // remembered from it would make the second datagram too long.
  f.BeginTxPacket(OpCode::Dmx, 530);
  f.SendTxPacket("192.168.1.255", 530);
  f.BeginTxPacket(OpCode::Poll, 18);
  f.SendTxPacket("192.168.1.255", 18);
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].bytes.size(), 18u);
  EXPECT_EQ(sent[1].port, 6454);
}

TEST(SendTxPacket, UnresolvableDestinationsFailWithTheComponentsMessages) {
  TestProgram program;
  auto& f = program.Form1();
  f.BeginTxPacket(OpCode::Poll, 18);
  // The message matters as well as the throw, hence try and catch instead of EXPECT_THROW.
  // ADD_FAILURE is reached only if the send returns normally.
  try {
    f.SendTxPacket("0.0.0.0", 18);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Null Remote Address");
  }
  try {
    f.SendTxPacket("", 18);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Host Lookup Canceled");
  }
}

TEST(DataReceived, BytesAfterAShortDatagramReadAsZero) {
  TestProgram program;
  auto& f = program.Form1();
  const std::vector<std::uint8_t> long_one(600, 0xAB);
  program.Receive(long_one, "192.168.1.20");
  const std::vector<std::uint8_t> short_one(20, 0x11);
  program.Receive(short_one, "192.168.1.21");
  EXPECT_EQ(f.RxPacket[19], 0x11);
  // Offsets 20 to 599 held 0xAB from the longer datagram. ASSERT stops at the first stale byte
  // instead of reporting up to 580.
  for (std::size_t i = 20; i < 600; ++i) ASSERT_EQ(f.RxPacket[i], 0) << "offset " << i;
}

TEST(DataReceived, OnlyTheFirst1500BytesOfALongDatagramAreKept) {
  TestProgram program;
  std::vector<std::uint8_t> huge(2000, 0x22);
  EXPECT_NO_FATAL_FAILURE(program.Receive(huge, "192.168.1.20"));
  EXPECT_EQ(program.Form1().RxPacket[1499], 0x22);
}

TEST(Dispatch, ArtPollReplyReachesItsHandler) {
  TestProgram program;
  program.NewLog();
  program.Receive(PollReply(), "192.168.1.20");
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{
                                  "Receive from IP:192.168.1.20 OpPollReply Node oneMAC:00:1A:2B:3C:4D:5E:"});
}

TEST(Dispatch, PacketsThatAreNotArtNetOrHaveNoHandlerAreDroppedSilently) {
  TestProgram program;
  auto madrix = PollReply();
  const char madrix_id[] = "MadrixN";
  // Only the seven letters are replaced. Byte 7 stays zero, completing the eight-byte ID, and the
  // OpCode is still 0x2100, so the ID alone must keep this from the reply handler.
  for (int i = 0; i < 7; ++i) madrix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(madrix_id[i]);
  auto bad_terminator = PollReply();
  bad_terminator[7] = '!';
  const auto& poll = lumivane::golden::kArtPoll;  // our own broadcast ArtPoll, heard back
  std::vector<std::uint8_t> unknown(64, 0);       // Art-Net, but an OpCode nothing handles
  // Twelve bytes cover the ID, OpCode and version; the next line makes the OpCode 0x1234, low byte
  // first.
  std::copy(poll.begin(), poll.begin() + 12, unknown.begin());
  unknown[8] = 0x34, unknown[9] = 0x12;
  auto old_version = PollReply();
  old_version[11] = 0;  // ProtVerLo is not examined

  program.NewLog();
  for (const std::vector<std::uint8_t>* datagram :
       std::initializer_list<const std::vector<std::uint8_t>*>{&madrix, &bad_terminator, &poll, &unknown})
    program.Receive(*datagram, "192.168.1.20");
  // One check covers all four datagrams and also empties the log, so the later comparison sees
  // only the lines from old_version.
  EXPECT_TRUE(program.NewLog().empty());
  program.Receive(old_version, "192.168.1.20");
  // Byte 11 of an ArtPollReply lies inside its IP Address: the reply advertises 192.0.1.20, no host of
  // the chosen network, and requests go to where it came from.
  EXPECT_EQ(
      program.NewLog(),
      (std::vector<std::string>{
          "Receive from IP:192.0.1.20 OpPollReply Node oneMAC:00:1A:2B:3C:4D:5E:",
          "Node MAC:00:1A:2B:3C:4D:5E: advertises 192.0.1.20, which is no address of a node on the chosen "
          "network: requests go to 192.168.1.20, where its reply came from"}));
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(Dispatch, EmptyDatagramReachesNoHandler) {
  TestProgram program;
  program.NewLog();
  program.Receive({}, "192.168.1.20");
  EXPECT_TRUE(program.NewLog().empty());
}

}  // namespace

TEST(Dispatch, HandlersReadTheDatagramTheyAreHandedNotWhatTheBufferHeldBefore) {
  TestProgram program;
  program.Receive(PollReply(), "192.168.1.20");  // RxPacket now holds this node's reply
  auto other = PollReply();
  other[205] = 0x99;  // another MAC
  other[44] = 'X';    // "Xode one"
  program.NewLog();
  // Calling the dispatcher directly leaves RxPacket holding the first reply. A handler reading
  // that buffer would log "Node one" and 4D instead of "Xode one" and 99. The logged address is
  // the one inside the reply, not the sender's .21.
  program.Form1().DispatchArtNetPacket(other, "192.168.1.21");
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{
                                  "Receive from IP:192.168.1.20 OpPollReply Xode oneMAC:00:1A:2B:3C:99:5E:"});
  EXPECT_EQ(program.Form1().Nodes.NodeCount, 2);
}

TEST(ArtNetOpCode, IsTheOpCodeOfAnArtNetDatagramOnly) {
  EXPECT_EQ(lumivane::ArtNetOpCode(PollReply()), lumivane::artnet::OpCode::PollReply);
  auto madrix = PollReply();
  // Bytes 8 and 9 still hold a valid OpCode, so the result must depend on the ID.
  madrix[0] = 'M';
  EXPECT_FALSE(lumivane::ArtNetOpCode(madrix).has_value());
  // Seven bytes end before the OpCode, which must give no value rather than a read past the end.
  EXPECT_FALSE(lumivane::ArtNetOpCode(std::vector<std::uint8_t>(7, 'A')).has_value());
}

// The Art-Net header, the transmit and receive buffers, and the dispatch of received packets.
#include <gtest/gtest.h>

#include <vector>

#include "artnet/packet_id.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::artnet::OpCode;
using lumivane::testing::BytesMatch;
using lumivane::testing::TestProgram;

std::vector<std::uint8_t> Header(std::uint8_t op_lo, std::uint8_t op_hi, std::size_t size) {
  std::vector<std::uint8_t> b(size, 0);
  const char id[] = "Art-Net";
  for (int i = 0; i < 8; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id[i]);
  b[8] = op_lo;
  b[9] = op_hi;
  b[11] = 14;
  return b;
}

// An ArtPollReply of the full Art-Net size from 192.168.1.20, long name "Node one", MAC 00 1A 2B 3C 4D 5E.
std::vector<std::uint8_t> PollReply() {
  auto b = Header(0x00, 0x21, 239);
  b[10] = 192, b[11] = 168, b[12] = 1, b[13] = 20;  // IP address
  const char name[] = "Node one";
  for (int i = 0; name[i] != 0; ++i) b[44 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(name[i]);
  const std::uint8_t mac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  for (int i = 0; i < 6; ++i) b[201 + static_cast<std::size_t>(i)] = mac[i];
  b[211] = 1;  // BindIndex
  return b;
}

TEST(ClassifyPacketId, RecognisesArtNetAndMadrixByAllEightBytes) {
  struct Case {
    std::vector<std::uint8_t> head;
    lumivane::artnet::PacketId id;
  };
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
  f.TxPacket.fill(0xEE);
  f.BeginTxPacket(OpCode::Poll, 18);
  const std::uint8_t expected[] = {
      'A',  'r',  't', '-', 'N', 'e', 't', 0,  // ID
      0x00, 0x20,                              // OpCode 0x2000, low byte first
      0,    14,                                // ProtVerHi, ProtVerLo
      0,    0,    0,   0,   0,   0,            // the packet's own fields, zeroed
      0xEE, 0xEE,                              // beyond n: what an earlier packet left
  };
  EXPECT_TRUE(BytesMatch(expected, std::span(f.TxPacket).first(20)));
}

TEST(SendTxPacket, SendsExactlyTheFirstNBytesAfterALongerPacket) {
  TestProgram program;
  auto& f = program.Form1();
  program.Endpoint().Take();  // the patch window's start-up packets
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
  for (int i = 0; i < 7; ++i) madrix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(madrix_id[i]);
  auto bad_terminator = PollReply();
  bad_terminator[7] = '!';
  auto poll = Header(0x00, 0x20, 18);  // our own broadcast ArtPoll, heard back
  auto unknown = Header(0x34, 0x12, 64);
  auto old_version = PollReply();
  old_version[11] = 0;  // ProtVerLo is not examined

  program.NewLog();
  for (const auto* datagram : {&madrix, &bad_terminator, &poll, &unknown})
    program.Receive(*datagram, "192.168.1.20");
  EXPECT_TRUE(program.NewLog().empty());
  program.Receive(old_version, "192.168.1.20");
  EXPECT_EQ(program.NewLog().size(), 1u);
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(Dispatch, EmptyDatagramReachesNoHandler) {
  TestProgram program;
  program.NewLog();
  program.Receive({}, "192.168.1.20");
  EXPECT_TRUE(program.NewLog().empty());
}

}  // namespace

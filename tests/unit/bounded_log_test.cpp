// The log under a flood: it keeps its last 100,000 lines, the program's own lines that one cause would
// repeat per packet are said once per discovery, and a fault while handling received datagrams is
// logged once, never shown in a box per datagram.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"
#include "vcl/stdctrls.h"

namespace {

using lumivane::golden::ArtPollReply;
using lumivane::golden::PollReplyFields;
using lumivane::testing::TestProgram;
using Lines = std::vector<std::string>;

constexpr std::size_t kKept = 100'000;

TEST(BoundedLog, AMemoKeepsItsLastLinesAndAClearStartsAfresh) {
  vcl::RecordingFrontEnd front_end;
  vcl::TApplication application(front_end);
  vcl::TForm form(application, "Form1");
  vcl::TMemo& memo = *form.Create<vcl::TMemo>("Message");
  for (std::size_t i = 0; i < kKept + 3; ++i) memo.Add("line " + std::to_string(i));
  EXPECT_EQ(memo.Count(), kKept);
  EXPECT_EQ(memo.Added(), kKept + 3);
  EXPECT_EQ(memo.Line(0), "line 3");
  EXPECT_EQ(memo.Line(kKept - 1), "line 100002");
  EXPECT_EQ(memo.Describe(), "100000 lines");
  memo.Clear();
  EXPECT_EQ(memo.Count(), 0u);
  EXPECT_EQ(memo.Added(), 0u);
  memo.Add("first");
  EXPECT_EQ(memo.Lines(), Lines{"first"});
}

TEST(BoundedLog, AFloodOfRepliesPastAFullNodeTableKeepsTheLastLinesAndSaysTheTableIsFullOnce) {
  TestProgram program;
  lumivane::TForm1& f = program.Form1();
  program.Endpoint().Take();
  for (int i = 0; i < 256; ++i) {
    PollReplyFields n;
    n.mac = {0x02, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
    program.Receive(ArtPollReply(n), "192.168.1.20");
  }
  const std::uint64_t before = f.Message->Added();
  // 300 new nodes turned away, each answering often: more replies than the log keeps lines.
  constexpr std::size_t kReplies = kKept + 20'000;
  std::vector<std::vector<std::uint8_t>> refused;
  for (int i = 0; i < 300; ++i) {
    PollReplyFields n;
    n.mac = {0x06, 0x00, 0x00, 0x01, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
    refused.push_back(ArtPollReply(n));
  }
  for (std::size_t r = 0; r < kReplies; ++r) program.Receive(refused[r % refused.size()], "192.168.1.20");

  // One receive line per reply, and one table-full line in all.
  EXPECT_EQ(f.Message->Added() - before, kReplies + 1);
  EXPECT_EQ(f.Message->Count(), kKept);
  // The last reply came from node 299 of the 300 (0x012B).
  EXPECT_EQ(f.Message->Line(kKept - 1),
            "Receive from IP:192.168.1.20 OpPollReply Node oneMAC:06:00:00:01:01:2B:");
  EXPECT_EQ(f.Nodes.NodeCount, 256);
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(BoundedLog, AFaultWhileHandlingReceivedDatagramsIsLoggedOncePerSearchWithoutABox) {
  TestProgram program;
  lumivane::TForm1& f = program.Form1();
  program.Endpoint().Take();
  // Every reply for the page sets its IP field; a fault there stands for any fault of a handler.
  // One node answering from two addresses in turn, so that every reply changes the field and fails.
  PollReplyFields moved;
  moved.ip = {192, 168, 1, 21};
  const std::vector<std::uint8_t> reply = ArtPollReply({});
  const std::vector<std::uint8_t> reply_moved = ArtPollReply(moved);
  int faults = 0;
  f.Edit_IPAddr->OnChange = [&faults] {
    ++faults;
    throw std::runtime_error("the page cannot take it");
  };
  program.NewLog();
  for (int i = 0; i < 500; ++i) {
    program.Receive(reply, "192.168.1.20");
    program.Receive(reply_moved, "192.168.1.21");
  }
  ASSERT_EQ(faults, 1000);
  EXPECT_TRUE(program.TakeErrors().empty());
  const std::string said =
      "Received packet not handled: the page cannot take it (said once until the next search)";
  const Lines log = program.NewLog();
  ASSERT_EQ(log.size(), 1001u);
  EXPECT_EQ(log[1], said);
  for (std::size_t i = 2; i < log.size(); ++i) ASSERT_NE(log[i], said) << "line " << i;

  f.SpeedButton1->UserClick();
  program.Endpoint().Take();
  program.NewLog();
  program.Receive(reply, "192.168.1.20");
  program.Receive(reply_moved, "192.168.1.21");
  EXPECT_EQ(program.NewLog(),
            (Lines{"Receive from IP:192.168.1.20 OpPollReply Node oneMAC:00:1A:2B:3C:4D:5E:", said,
                   "Receive from IP:192.168.1.21 OpPollReply Node oneMAC:00:1A:2B:3C:4D:5E:"}));
  EXPECT_TRUE(program.TakeErrors().empty());
}

}  // namespace

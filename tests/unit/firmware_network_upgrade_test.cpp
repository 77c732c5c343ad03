// The upgrade over the network on the virtual clock: the marker burst, the pacing by speed, pausing on
// another page, the header and blocks of an image, the buttons while a transfer runs, a failing send.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/support/upgrade_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::testing::Bytes;
using lumivane::testing::BytesMatch;
using lumivane::testing::Cat;
using lumivane::testing::FakeEndpoint;
using lumivane::testing::IapPacket;
using lumivane::testing::TempDir;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using Lines = std::vector<std::string>;

// The patch window's start-up uses sequence numbers 0..11.
constexpr std::uint8_t kFirstSequence = 12;

// 25 characters without a closing zero. The edit field's text is written over the start of this.
const Bytes kMarker = {'L', 'U', 'M', 'I', 'V', 'A', 'N', 'E', '_', 'I', 'A', 'P', '_',
                       'B', 'O', 'O', 'T', 'L', 'O', 'A', 'D', 'E', 'R', '_', '1'};

// The program runs on a virtual clock: nothing goes out until a test calls Tick, and the endpoint
// collects the datagrams instead of sending them. That makes exact tick counts and exact packets
// comparable.
class NetworkUpgrade : public ::testing::Test {
 protected:
  // Static because the initialiser list calls it before the fixture's own members exist, and
  // because one test builds further programs with it.
  static TestProgramOptions Options() {
    TestProgramOptions options;
    options.program.service_mode = true;
    return options;
  }
  NetworkUpgrade() : program(Options()), f(program.Form1()) { program.NewLog(); }

  void ShowIapPage() { f.PageControl1->UserShowPage(f.TabSheet6); }
  // Ticks until `packets` more datagrams went out (at most `limit` ticks); returns the ticks it took.
  int TicksUntilSent(std::size_t packets, int limit = 10'000) {
    // Counts from what is already waiting, so datagrams not yet taken do not disturb the result.
    // If the limit is reached the loop ends and returns the limit, so a silent program cannot hang
    // the test.
    const std::size_t start = program.Endpoint().Count();
    int ticks = 0;
    while (program.Endpoint().Count() < start + packets && ticks < limit) {
      program.Tick();
      ++ticks;
    }
    return ticks;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) program.Tick();
  }
  // Only queues the file and clicks the open button; the transfer starts later with SpeedButton19.
  // Each call overwrites image.bin.
  void LoadImage(const Bytes& content) {
    const auto path = dir.Path() / "image.bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    program.FrontEnd().open_answers.push_back(path.string());
    f.SpeedButton16->UserClick();
  }
  // Ends the start-up burst, as a user who waits for it does.
  void SkipBurst() {
    ShowIapPage();
    TicksUntilSent(22);
    // Removes the 22 markers so that a test sees only its own datagrams. The next one has the
    // number 12 + 22 = 34.
    program.Endpoint().Take();
  }

  TempDir dir;
  TestProgram program;
  TForm1& f;
};

TEST_F(NetworkUpgrade, ShowingThePageTheFirstTimeSendsTwentyTwoMarkersAndThenNothing) {
  ShowIapPage();
  // 22 steps of 9 ticks carry the whole burst. The 200 ticks after that would hold more than
  // twenty further steps and so show that it has ended.
  Ticks(22 * 9 + 200);
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 22u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].host, "192.168.1.255");
    EXPECT_TRUE(
        BytesMatch(IapPacket(0x78, static_cast<std::uint8_t>(kFirstSequence + i), kMarker), sent[i].bytes))
        << i;
  }
  // State 4 is where the sender comes to rest, after a full burst as well as after a failed send.
  EXPECT_EQ(f.NetIap.NetIapState, 4);
}

TEST_F(NetworkUpgrade, StepsComeEveryThreeTimesTheSpeedIndexPlusOneTicks) {
  ShowIapPage();
  // Three markers for each of the six speeds make 18, fewer than the 22 of the burst, so it lasts
  // through all the measurements. The paces run from 3 ticks at index 0 to 18 at index 5.
  for (int index = 0; index < 6; ++index) {
    f.ComboBoxSpeed->UserSelect(index);
    TicksUntilSent(1);  // a step at the old pace may still be due
    EXPECT_EQ(TicksUntilSent(1), 3 * (index + 1)) << "speed index " << index;
    EXPECT_EQ(TicksUntilSent(1), 3 * (index + 1)) << "speed index " << index;
  }
  program.Endpoint().Take();
}

TEST_F(NetworkUpgrade, AnotherPagePausesTheBurstAndShowingThePageAgainResumesIt) {
  ShowIapPage();
  TicksUntilSent(5);
  f.PageControl1->UserShowPage(f.TabSheet4);
  Ticks(500);
  EXPECT_EQ(program.Endpoint().Count(), 5u);
  ShowIapPage();
  // Five markers went out before the pause, so 17 are left. The exact tick count shows that the
  // burst neither starts over nor sends in one go what the 500 ticks would have held.
  EXPECT_EQ(TicksUntilSent(17), 17 * 9);
  Ticks(100);
  EXPECT_EQ(program.Endpoint().Take().size(), 22u);
}

TEST_F(NetworkUpgrade, TheMarkerTakesTheEditsTextWithOneZeroAndKeepsTheRest) {
  f.EditIAP->SetText("ABC");
  ShowIapPage();
  TicksUntilSent(1);
  // An empty field writes nothing, not even the zero, so the second marker is the same as the
  // first, with ABC still in it.
  f.EditIAP->SetText("");
  TicksUntilSent(1);
  const Bytes abc = {'A', 'B', 'C', 0,   'V', 'A', 'N', 'E', '_', 'I', 'A', 'P', '_',
                     'B', 'O', 'O', 'T', 'L', 'O', 'A', 'D', 'E', 'R', '_', '1'};
  EXPECT_TRUE(program.Endpoint().SentExactly({{"192.168.1.255", IapPacket(0x78, kFirstSequence, abc)},
                                              {"192.168.1.255", IapPacket(0x78, kFirstSequence + 1, abc)}}));
  // 28 characters for a marker of 25: the last three are cut off and no zero is added.
  f.EditIAP->SetText("0123456789012345678901234567");
  TicksUntilSent(1);
  const Bytes longer = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2',
                        '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', '4'};
  EXPECT_TRUE(
      program.Endpoint().SentExactly({{"192.168.1.255", IapPacket(0x78, kFirstSequence + 2, longer)}}));
}

TEST_F(NetworkUpgrade, AFourByteImageGoesOutAsHeaderAndOneBlockWithItsCrcOnUniverse300) {
  f.Edit_dmxuni->SetText("300");
  SkipBurst();
  LoadImage({0x61, 0x62, 0x63, 0x64});
  f.SpeedButton19->UserClick();
  EXPECT_EQ(f.NetIap.NetIapBusy, 1u);
  TicksUntilSent(2);
  // 300 is 0x012C, which the packets carry as 2C and 01, low byte first. The number 34 follows the
  // 22 markers that SkipBurst let through.
  const std::uint8_t s = kFirstSequence + 22;
  EXPECT_TRUE(program.Endpoint().SentExactly(
      {{"192.168.1.255", IapPacket(0x79, s, {0xA0, 0x00, 0x00, 0x00, 0x04, 0xA4}, 0x2C, 0x01)},
       {"192.168.1.255",
        IapPacket(0x79, s + 1, Cat({{0x61, 0x62, 0x63, 0x64, 0x36, 0x1C, 0x2F, 0xA6}, Bytes(504, 0)}), 0x2C,
                  0x01)}}));
  // Room for five more steps at the usual 9 ticks, and none of them may send anything.
  Ticks(50);
  EXPECT_EQ(program.Endpoint().Count(), 0u);
  EXPECT_EQ(program.NewLog(),
            (Lines{"bin格式文件.bin", "connecting...", "IAP在线升级下载完成",
                   "All 1 blocks sent; the nodes do not confirm: check each node's version."}));
  EXPECT_EQ(f.NetIap.NetIapBusy, 0u);
}

TEST_F(NetworkUpgrade, AThousandByteImageSendsTwoBlocksAndTheBarShows51ThenFull) {
  SkipBurst();
  LoadImage(Bytes(1000, 0x5A));
  // A value the transfer would not produce here, so the 0 below proves that starting resets the
  // bar.
  f.ProgressBarNetIAP->SetPosition(77);
  f.SpeedButton19->UserClick();
  TicksUntilSent(1);
  EXPECT_EQ(f.ProgressBarNetIAP->Position(), 0);
  auto header = program.Endpoint().Take();
  ASSERT_EQ(header.size(), 1u);
  // The first 18 bytes of the datagram come before the data. 1,000 is 0x3E8.
  EXPECT_EQ(Bytes(header[0].bytes.begin() + 18, header[0].bytes.end()),
            (Bytes{0xA0, 0x00, 0x00, 0x03, 0xE8, 0x8B}));
  TicksUntilSent(1);
  // 512 of 1,000 bytes is 51.2 percent, cut to 51. The next block makes 1,024, which is held at
  // 100.
  EXPECT_EQ(f.ProgressBarNetIAP->Position(), 51);
  TicksUntilSent(1);
  EXPECT_EQ(f.ProgressBarNetIAP->Position(), 100);
  const auto blocks = program.Endpoint().Take();
  ASSERT_EQ(blocks.size(), 2u);
  // 18 bytes in front and a full 512 of data, although only 488 image bytes and the CRC are left
  // for the second block.
  EXPECT_EQ(blocks[1].bytes.size(), 530u);
}

TEST_F(NetworkUpgrade, ButtonsWhileBusyAreIgnoredAndAfterTheEndTheBigButtonStartsANewBurst) {
  SkipBurst();
  f.SpeedButton19->UserClick();
  EXPECT_EQ(program.NewLog(), (Lines{"请您先打开文件"}));
  LoadImage(Bytes(2000, 0x11));
  f.SpeedButton19->UserClick();
  // Neither the burst button nor a second start may disturb the running transfer, so the log below
  // has a single "connecting..." and the state stays at 1.
  f.SpeedButton17->UserClick();
  f.SpeedButton19->UserClick();
  EXPECT_EQ(program.NewLog(), (Lines{"bin格式文件.bin", "connecting..."}));
  EXPECT_EQ(f.NetIap.NetIapState, 1);
  // Switching to the fastest speed mid-transfer: the next steps come every 3 ticks.
  f.ComboBoxSpeed->UserSelect(0);
  // The step already due may still come at the old pace, so the new one is measured only after two
  // datagrams.
  TicksUntilSent(2);
  EXPECT_EQ(TicksUntilSent(1), 3);
  TicksUntilSent(2);
  // Two more steps at the new pace, in which the transfer must end and write its closing lines.
  Ticks(6);
  EXPECT_EQ(program.Endpoint().Take().size(), 1u + 4u);  // header and ceil(2004 / 512) blocks
  EXPECT_EQ(program.NewLog(),
            (Lines{"IAP在线升级下载完成",
                   "All 4 blocks sent; the nodes do not confirm: check each node's version."}));
  f.SpeedButton17->UserClick();
  EXPECT_EQ(program.NewLog(), (Lines{"复位灯具"}));
  EXPECT_EQ(TicksUntilSent(22, 100), 22 * 3);
  program.Endpoint().Take();
}

// Opening the empty file succeeds; the start button is what refuses it, and the transfer never
// becomes busy.
TEST_F(NetworkUpgrade, AnEmptyImageIsNotSent) {
  SkipBurst();
  LoadImage({});
  f.SpeedButton19->UserClick();
  EXPECT_EQ(program.NewLog(), (Lines{"bin格式文件.bin", "Fail to Open File!!!"}));
  EXPECT_EQ(f.NetIap.NetIapBusy, 0u);
}

TEST_F(NetworkUpgrade, ABlockThatCannotBeSentEndsTheTransferWithoutTheCompletionLine) {
  SkipBurst();
  LoadImage(Bytes(1000, 0x22));
  f.SpeedButton19->UserClick();
  // The header and block 1 go out before sending starts to fail, so the failure falls on block 2.
  TicksUntilSent(2);
  program.Endpoint().Take();
  program.Endpoint().FailSends("Network is unreachable");
  // Many steps would fit into these ticks, yet the log gets a single line: the first failure ends
  // the transfer and no block is tried again.
  Ticks(100);
  program.Endpoint().FailSends(std::nullopt);
  EXPECT_EQ(program.NewLog(),
            (Lines{"bin格式文件.bin", "connecting...", "IAP block 2 of 2 not sent: Network is unreachable"}));
  EXPECT_EQ(f.NetIap.NetIapBusy, 0u);
  EXPECT_EQ(f.NetIap.NetIapState, 4);
  // A failed send is told in the log only and raises no error of its own.
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST_F(NetworkUpgrade, ADatagramTheSystemRefusesEndsTheBurstOrTheTransferWhereItIs) {
  const std::error_code unreachable = std::make_error_code(std::errc::network_unreachable);
  struct Case {
    const char* name;
    int packets_first;  // that go out after the start button before the refusal; -1: in the burst
    Lines said;
    int bar;
  };
  const std::vector<Case> cases = {
      {"marker", -1, {"IAP marker not sent: Network is unreachable"}, 0},
      {"header", 0, {"connecting...", "IAP header not sent: Network is unreachable"}, 0},
      {"block 1", 1, {"connecting...", "IAP block 1 of 3 not sent: Network is unreachable"}, 0},
      {"block 3", 3, {"connecting...", "IAP block 3 of 3 not sent: Network is unreachable"}, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, so that the sequence number, the bar and the state do not carry
    // over from the one before.
    TestProgram fresh(Options());
    TForm1& g = fresh.Form1();
    const auto image = dir.Path() / "image.bin";
    std::ofstream(image, std::ios::binary) << std::string(1500, 'x');  // 1,504 bytes with the CRC: 3 blocks
    fresh.FrontEnd().open_answers.push_back(image.string());
    g.SpeedButton16->UserClick();
    g.PageControl1->UserShowPage(g.TabSheet6);
    fresh.NewLog();
    if (c.packets_first >= 0) {
      // Pressed while the burst is still under way, the start button takes its place: the next
      // datagram is the header, as the case with no packets first shows.
      g.SpeedButton19->UserClick();
      for (int sent = 0; sent < c.packets_first;) {
        fresh.Tick();
        sent += static_cast<int>(fresh.Endpoint().Take().size());
      }
    } else {
      for (int i = 0; i < 3 * 5; ++i) fresh.Tick();  // five markers
      fresh.Endpoint().Take();
    }
    // Read after the last datagram that got through, as the number that must still stand once
    // sending has been refused.
    const std::uint8_t sequence = g.ArtSequence;
    fresh.Endpoint().RefuseSends(unreachable);
    for (int i = 0; i < 100; ++i) fresh.Tick();
    fresh.Endpoint().RefuseSends({});
    EXPECT_EQ(fresh.NewLog(), c.said);
    EXPECT_EQ(g.NetIap.NetIapBusy, 0u);
    EXPECT_EQ(g.NetIap.NetIapState, 4);
    // The bar counts only blocks that went out. With block 3 refused it shows 1,024 of 1,500
    // bytes, 68 percent; with block 1 refused it is still at 0.
    EXPECT_EQ(g.ProgressBarNetIAP->Position(), c.bar);  // left where it stood
    EXPECT_EQ(g.ArtSequence, sequence);                 // a refused datagram uses up no number
    // Sending works again here, so these ticks show that the burst or transfer has really ended
    // and does not pick up where it stopped.
    for (int i = 0; i < 100; ++i) fresh.Tick();
    EXPECT_EQ(fresh.Endpoint().Count(), 0u);  // nothing more goes out
    EXPECT_TRUE(fresh.TakeErrors().empty());
  }
}

}  // namespace

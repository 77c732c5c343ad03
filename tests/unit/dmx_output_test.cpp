// The output levels and their ArtDmx stream: the tick on the "DMX" page, both fader strips with their
// channel windows, the universe edits, the clear and fill buttons, and what a failing send does.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::TForm2;
using lumivane::golden::ArtDmx;
using lumivane::golden::kDark;
using lumivane::testing::BytesMatch;
using lumivane::testing::FakeEndpoint;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using lumivane::testing::TypeOver;
using vcl::TUDBtnType;
using Levels = std::array<std::uint8_t, 512>;

// The patch window's start-up sends sequence numbers 0..11, so the first packet of a test carries 12.
constexpr std::uint8_t kFirstSequence = 12;

// Slots count from zero while channels count from one, so {5, 100} lights channel 6. Slots not
// listed stay at 0, a slot named twice keeps the later level, and a slot must be below 512 because
// the array index is not checked.
Levels LevelsWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> lit) {
  Levels levels{};
  for (const auto& [slot, level] : lit) levels[slot] = level;
  return levels;
}

// The packet index doubles as the expected sequence number, 0 to 11, which is what makes 12 the
// first number the other tests see.
TEST(DmxStartUp, PatchWindowSendsTwelveDarkPacketsAndBothStripsStandAtZero) {
  TestProgram program;
  const auto& sent = program.StartUpSends();
  ASSERT_EQ(sent.size(), 12u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].host, "192.168.1.255");
    EXPECT_TRUE(BytesMatch(ArtDmx(static_cast<std::uint8_t>(i), 0x00, 0x00, kDark), sent[i].bytes)) << i;
  }
  TForm1& f = program.Form1();
  TForm2& f2 = program.Form2();
  for (std::size_t k = 0; k < 12; ++k) {
    // The faders run upside down: position 255 is the bottom and means level 0, position 0 is
    // level 255. A strip at rest therefore stands at 255 while its labels read "0".
    for (auto* strip : {&f.ScrollBar, &f2.ScrollBar}) EXPECT_EQ((*strip)[k]->Position(), 255);
    EXPECT_EQ(f.Label_C[k]->Caption(), std::to_string(k + 1));
    EXPECT_EQ(f2.Label_C[k]->Caption(), std::to_string(k + 1));
    EXPECT_EQ(f.Label_D[k]->Caption(), "0");
    EXPECT_EQ(f2.Label_D[k]->Caption(), "0");
  }
  EXPECT_TRUE(program.TakeErrors().empty());
}

// All start-up sends fail here for the same cause, yet one message is expected and the window must
// still finish building its faders.
TEST(DmxStartUp, WithoutAnyInterfaceThePatchWindowStillComesUpAndTheFailureShowsOnce) {
  TestProgramOptions options;
  options.interfaces = std::nullopt;
  TestProgram program(options);
  EXPECT_TRUE(program.StartUpSends().empty());
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"Host Lookup Canceled"});
  for (vcl::TScrollBar* fader : program.Form2().ScrollBar) EXPECT_EQ(fader->Position(), 255);
  EXPECT_EQ(program.Form1().ArtSequence, 0);  // no number used up by a send that failed
}

// Puts the main window on the page whose ticks send ArtDmx, then empties the endpoint's record so
// that packet counts start from zero. The program is declared before the reference to its form,
// since members are initialised in that order.
class DmxPage : public ::testing::Test {
 protected:
  DmxPage() {
    f.PageControl1->UserShowPage(f.TabSheet3);
    program.Endpoint().Take();
  }

  // Take empties the record, so the result also holds packets sent before these ticks. Tests that
  // must prove that an action itself sent nothing check Count() before they call this.
  std::vector<FakeEndpoint::Sent> TickAndTake(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) program.Tick();
    return program.Endpoint().Take();
  }

  TestProgram program;
  TForm1& f = program.Form1();
};

// 260 ticks are enough to pass the wrap: packet i carries (12 + i) mod 256, so packet 243 carries
// 255 and packet 244 carries 0.
TEST_F(DmxPage, EveryTickSendsTheWholeUniverseWithTheNextSequenceWrappingAfter255) {
  EXPECT_EQ(program.Timers().PeriodOf(f.Frame.TimerId), std::chrono::milliseconds(40));  // 25 per second
  const auto sent = TickAndTake(260);
  ASSERT_EQ(sent.size(), 260u);
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence, 0x00, 0x00, kDark), sent[0].bytes));
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // The size is asserted first because the next line reads byte 12, the sequence number. The 530
    // bytes are an 18-byte header and 512 levels.
    ASSERT_EQ(sent[i].bytes.size(), 530u);
    ASSERT_EQ(sent[i].bytes[12], (kFirstSequence + i) % 256) << "packet " << i;
  }
  EXPECT_EQ(sent[243].bytes[12], 255);
  EXPECT_EQ(sent[244].bytes[12], 0);  // 0 is sent too
}

// The first two ticks use numbers 12 and 13. The three ticks on the other page must neither send
// nor count, so the stream resumes with 14.
TEST_F(DmxPage, SendingFollowsThePageShownAndResumesWithTheNextNumber) {
  EXPECT_EQ(TickAndTake(2).size(), 2u);
  f.PageControl1->UserShowPage(f.TabSheet4);
  EXPECT_TRUE(TickAndTake(3).empty());
  f.PageControl1->UserShowPage(f.TabSheet3);
  const auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes[12], kFirstSequence + 2);
}

// The low byte of the universe goes to SubUni and the high byte to Net: 4660 is 0x1234, giving
// 0x34 and 0x12, and the largest value, 32767, gives 0xFF and 0x7F. An empty edit counts as
// universe 0.
TEST_F(DmxPage, UniverseEditDecidesSubUniAndNetOfEveryPacket) {
  struct Case {
    const char* text;
    std::uint8_t sub_uni, net;
  };
  const Case cases[] = {{"255", 0xFF, 0x00}, {"256", 0x00, 0x01},  {"32767", 0xFF, 0x7F},
                        {"", 0x00, 0x00},    {"4660", 0x34, 0x12}, {"0", 0x00, 0x00}};
  std::uint8_t sequence = kFirstSequence;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("universe text \"") + c.text + "\"");
    f.Edit_dmxuni->UserPaste(c.text);
    const auto sent = TickAndTake();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(BytesMatch(ArtDmx(sequence++, c.sub_uni, c.net, kDark), sent[0].bytes));
  }
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST_F(DmxPage, UniverseEditTakesOnlyDigitsAndStaysWithin0To32767) {
  struct Case {
    const char* typed;
    const char* text;
    int arrows;
  };
  // The value is held in range while typing goes on: the fifth digit of "40000" passes the limit
  // and the text becomes 32767. Letters and the minus sign never reach the text, so "1a2-" leaves
  // 12, and the arrows follow the text each time.
  const Case cases[] = {{"40000", "32767", 32767}, {"1a2-", "12", 12}, {"32768", "32767", 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeOver(*f.Edit_dmxuni, c.typed);
    EXPECT_EQ(f.Edit_dmxuni->Text(), c.text);
    EXPECT_EQ(f.UpDowndmxuni->Position(), c.arrows);
  }
}

TEST_F(DmxPage, UniverseArrowsStepByOneAndStopAtTheEnds) {
  struct Case {
    const char* start;
    TUDBtnType arrow;
    const char* text;
  };
  // Steps at either end leave the value where it is instead of wrapping. An empty edit steps from
  // 0, so one click up gives 1.
  const Case cases[] = {{"0", TUDBtnType::btPrev, "0"},
                        {"32767", TUDBtnType::btNext, "32767"},
                        {"5", TUDBtnType::btNext, "6"},
                        {"5", TUDBtnType::btPrev, "4"},
                        {"", TUDBtnType::btNext, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.arrow == TUDBtnType::btNext ? " +1" : " -1"));
    f.Edit_dmxuni->UserPaste(c.start);
    f.UpDowndmxuni->UserClick(c.arrow);
    EXPECT_EQ(f.Edit_dmxuni->Text(), c.text);
    EXPECT_EQ(f.UpDowndmxuni->Position(), std::stoi(c.text));
  }
}

// With the whole text selected, the next typed digit replaces the old universe instead of being
// inserted into it.
TEST_F(DmxPage, ClickOnTheUniverseEditSelectsItsWholeText) {
  f.Edit_dmxuni->UserPaste("1234");
  f.Edit_dmxuni->UserClick();
  EXPECT_EQ(f.Edit_dmxuni->SelStart(), 0u);
  EXPECT_EQ(f.Edit_dmxuni->SelLength(), 4u);
}

// The message quotes the text with a "0" in front, which is also how an empty edit can convert to
// 0. The failed conversion leaves the arrows and the stream on 300, which is 0x012C, hence bytes
// 0x2C and 0x01.
TEST_F(DmxPage, PastedTextThatIsNotANumberIsReportedAndTheStreamStaysOnTheLastUniverse) {
  f.Edit_dmxuni->UserPaste("300");
  f.Edit_dmxuni->UserPaste("12ab");
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"'012ab' is not a valid integer value"});
  EXPECT_EQ(f.UpDowndmxuni->Position(), 300);
  const auto sent = TickAndTake(3);
  ASSERT_EQ(sent.size(), 3u);
  for (const auto& s : sent) {
    EXPECT_EQ(s.bytes[14], 0x2C);
    EXPECT_EQ(s.bytes[15], 0x01);
  }
  f.UpDowndmxuni->UserClick(TUDBtnType::btNext);
  // Exactly one entry is expected, the one from the arrow click, so the three ticks before it
  // reported nothing about the bad text.
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"'012ab' is not a valid integer value"});
  EXPECT_EQ(f.Edit_dmxuni->Text(), "12ab");
}

// A level is 255 minus the fader position, so position 55 gives 200. The labels change at once,
// while the packet has to wait for the tick.
TEST_F(DmxPage, FaderMovesChangeTheLevelsThatTheNextTickSends) {
  f.ScrollBar[0]->UserScroll(0);    // top: level 255
  f.ScrollBar[11]->UserScroll(55);  // level 200
  f.ScrollBar[5]->UserScroll(255);  // bottom: level 0, no move from the start
  EXPECT_EQ(f.Label_D[0]->Caption(), "255");
  EXPECT_EQ(f.Label_D[11]->Caption(), "200");
  EXPECT_EQ(program.Endpoint().Count(), 0u);  // the main window's faders leave the sending to the tick
  const auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(
      BytesMatch(ArtDmx(kFirstSequence, 0x00, 0x00, LevelsWith({{0, 255}, {11, 200}})), sent[0].bytes));
}

// With the window at offset w, fader k stands for slot w + k, which is channel w + k + 1. Offset
// 500 is the last that fits twelve faders: fader 11 then reaches slot 511, channel 512. Position
// 128 gives level 127.
TEST_F(DmxPage, ChannelWindowAt500PutsTheFadersOnChannels501To512) {
  f.ScrollBarDMX->UserScroll(500);
  EXPECT_EQ(f.Label_C[0]->Caption(), "501");
  EXPECT_EQ(f.Label_C[11]->Caption(), "512");
  f.ScrollBar[11]->UserScroll(0);
  f.ScrollBar[0]->UserScroll(128);
  const auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(
      BytesMatch(ArtDmx(kFirstSequence, 0x00, 0x00, LevelsWith({{500, 127}, {511, 255}})), sent[0].bytes));
  f.ScrollBarDMX->UserScroll(9999);  // the bar holds its own range
  EXPECT_EQ(f.Label_C[11]->Caption(), "512");
}

// Channel 6 is slot 5, so at offset 3 it belongs to fader 2, and fader 5 now shows the dark slot
// 8. Moving the faders must not write to the levels: the final packet would otherwise show
// something other than slot 5 at 100.
TEST_F(DmxPage, MovingTheChannelWindowShowsTheLevelsAlreadyStoredAndSendsNothing) {
  f.ScrollBar[5]->UserScroll(155);  // channel 6: level 100
  f.ScrollBarDMX->UserScroll(3);    // faders now stand for channels 4..15
  EXPECT_EQ(f.ScrollBar[2]->Position(), 155);
  EXPECT_EQ(f.Label_D[2]->Caption(), "100");
  EXPECT_EQ(f.ScrollBar[5]->Position(), 255);
  EXPECT_EQ(f.Label_D[5]->Caption(), "0");
  EXPECT_EQ(f.Label_C[0]->Caption(), "4");
  f.ScrollBarDMX->UserScroll(0);
  EXPECT_EQ(f.ScrollBar[5]->Position(), 155);
  EXPECT_EQ(program.Endpoint().Count(), 0u);
  const auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence, 0x00, 0x00, LevelsWith({{5, 100}})), sent[0].bytes));
}

// A packet received on the view page replaces the output levels, so fader 0, left at level 50, has
// to be moved to the received 200 when the DMX page returns. Fader 11 shows slot 14, level 7, at
// position 248. Slot 15 lies just beyond the strip and must still be sent with its level 9.
TEST_F(DmxPage, LevelsReceivedOnTheViewPageAreShownByTheFadersBeforeTheTickSendsThem) {
  f.ScrollBarDMX->UserScroll(3);    // faders on channels 4..15
  f.ScrollBar[0]->UserScroll(205);  // channel 4: level 50
  f.PageControl1->UserShowPage(f.TabSheet4);
  program.Receive(ArtDmx(1, 0x00, 0x00, LevelsWith({{3, 200}, {14, 7}, {15, 9}})), "192.168.1.20");
  f.PageControl1->UserShowPage(f.TabSheet3);
  EXPECT_EQ(f.ScrollBar[0]->Position(), 55);
  EXPECT_EQ(f.Label_D[0]->Caption(), "200");
  EXPECT_EQ(f.ScrollBar[11]->Position(), 248);
  EXPECT_EQ(f.Label_D[11]->Caption(), "7");
  EXPECT_EQ(f.Label_C[0]->Caption(), "4");
  // Display only: nothing is sent before the tick, and the patch window's faders stay where they were.
  EXPECT_EQ(program.Endpoint().Count(), 0u);
  EXPECT_EQ(program.Form2().ScrollBar[0]->Position(), 255);
  const auto sent = TickAndTake();
  // One packet with number 12 also shows that the received packet's own sequence number, 1, did
  // not disturb the outgoing count.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence, 0x00, 0x00, LevelsWith({{3, 200}, {14, 7}, {15, 9}})),
                         sent[0].bytes));
}

// The clear has to reach the whole buffer, not just the twelve visible channels, so one level is
// set under each of two window positions. The single packet afterwards comes from the tick; the
// button itself sends nothing.
TEST_F(DmxPage, ClearZeroesEveryLevelAndEmptiesTheSceneListButLeavesPlaybackOn) {
  f.ScrollBar[0]->UserScroll(0);
  f.ScrollBarDMX->UserScroll(300);
  f.ScrollBar[3]->UserScroll(10);  // channel 304, outside the window that the faders show after the clear
  f.ListView1->AddItem({"1", {"1000", "1000"}});
  f.Scenes.PlaybackRunning = 1;
  f.SpeedButton11->UserClick();
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(f.ScrollBar[k]->Position(), 255);
    EXPECT_EQ(f.Label_D[k]->Caption(), "0");
  }
  EXPECT_EQ(f.ListView1->Count(), 0u);
  EXPECT_EQ(f.Scenes.PlaybackRunning, 1);
  const auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence, 0x00, 0x00, kDark), sent[0].bytes));
}

// The 25 failing ticks give one message and leave the count alone, so the packet after them
// carries 13, directly after 12. That successful send also ends the run, which is why the next
// failure is reported although ticks had already failed before.
TEST_F(DmxPage, AFailingRunOfTickSendsShowsOneMessageAndUsesUpNoSequenceNumber) {
  EXPECT_EQ(TickAndTake().size(), 1u);  // number 12
  program.Endpoint().FailSends("Host Lookup Canceled");
  EXPECT_TRUE(TickAndTake(25).empty());
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"Host Lookup Canceled"});
  program.Endpoint().FailSends(std::nullopt);
  auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes[12], kFirstSequence + 1);
  // A new failing run is a new failure to report.
  program.Endpoint().FailSends("Null Remote Address");
  TickAndTake(3);
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"Null Remote Address"});
}

// Refused datagrams go to the log, not to the user as an error message. A repeat of the same cause
// is silent, a different cause is logged at once, and a successful send makes an earlier cause
// worth logging again.
TEST_F(DmxPage, DatagramsTheSystemRefusesAreLoggedOncePerCauseAndUseUpNoNumber) {
  // Reading the log here drops the start-up lines, so the comparisons below can list the new lines
  // exactly.
  program.NewLog();
  const std::error_code unreachable = std::make_error_code(std::errc::network_unreachable);
  const std::error_code no_buffers = std::make_error_code(std::errc::no_buffer_space);
  program.Endpoint().RefuseSends(unreachable);
  EXPECT_TRUE(TickAndTake(25).empty());
  program.Endpoint().RefuseSends(no_buffers);
  EXPECT_TRUE(TickAndTake(3).empty());
  EXPECT_EQ(program.NewLog(), (std::vector<std::string>{"ArtDmx not sent: Network is unreachable",
                                                        "ArtDmx not sent: No buffer space available"}));
  program.Endpoint().RefuseSends({});
  const auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes[12], kFirstSequence);
  program.Endpoint().RefuseSends(unreachable);  // refused again after it went out: said again
  TickAndTake(5);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"ArtDmx not sent: Network is unreachable"});
  EXPECT_TRUE(program.TakeErrors().empty());
}

// The program runs on a virtual clock, so the difference is exactly 50 ms and the test does not
// have to wait for real time to pass.
TEST(WaitMs, BlocksOnTheProgramsClockForTheTimeAsked) {
  TestProgram program;
  const auto before = program.Clock().Now();
  EXPECT_DOUBLE_EQ(program.Form1().WaitMs(50.0), 50.0);
  EXPECT_EQ(program.Clock().Now() - before, std::chrono::milliseconds(50));
}

// Ticks fire only when a test asks for them, so packets seen without a tick come from the patch
// window's own faders. Both windows work on the same levels and share one sequence count.
class PatchFaders : public DmxPage {
 protected:
  TForm2& f2 = program.Form2();
};

// The level is shared but the display is not: the main window's fader for the same channel stays
// at 255 although that channel is now sent at full.
TEST_F(PatchFaders, EachFaderChangeSendsOneArtDmxAtOnceAndLeavesTheMainStripAlone) {
  f2.ScrollBar[2]->UserScroll(0);
  EXPECT_TRUE(program.Endpoint().SentExactly(
      {{"192.168.1.255", ArtDmx(kFirstSequence, 0, 0, LevelsWith({{2, 255}}))}}));
  EXPECT_EQ(f2.Label_D[2]->Caption(), "255");
  EXPECT_EQ(f.ScrollBar[2]->Position(), 255);
  // SentExactly has emptied the record, so a count of 0 here means that setting the same position
  // again sent nothing.
  f2.ScrollBar[2]->UserScroll(0);  // no change, no packet
  EXPECT_EQ(program.Endpoint().Count(), 0u);
}

TEST_F(PatchFaders, MovingTheChannelWindowSendsOnePacketPerFaderWhosePositionChanges) {
  f.ScrollBarDMX->UserScroll(12);
  f.ScrollBar[0]->UserScroll(245);  // channels 13..15: 10, 20, 30, set on the main window
  f.ScrollBar[1]->UserScroll(235);
  f.ScrollBar[2]->UserScroll(225);
  ASSERT_EQ(program.Endpoint().Count(), 0u);

  // Faders 0 to 2 move from dark to 10, 20 and 30, and each move sends a packet, numbers 12 to 14.
  // The other nine find level 0 where they already stand.
  f2.ScrollBarDMX->UserScroll(12);
  EXPECT_EQ(program.Endpoint().Take().size(), 3u);
  EXPECT_EQ(f2.Label_C[0]->Caption(), "13");
  EXPECT_EQ(f2.Label_D[2]->Caption(), "30");
  EXPECT_EQ(f2.ScrollBar[1]->Position(), 235);

  f2.ScrollBarDMX->UserScroll(13);  // 10,20,30,0.. becomes 20,30,0,0..: three faders move
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 3u);
  // The second move uses numbers 15 to 17, so its last packet is 12 + 5. It must still carry the
  // three levels in their own slots: a fader that is moved to show a level may not shift that
  // level to another channel.
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence + 5, 0, 0, LevelsWith({{12, 10}, {13, 20}, {14, 30}})),
                         sent[2].bytes));
  f2.ScrollBarDMX->UserScroll(40);  // all dark there: the two faders still lit go down
  EXPECT_EQ(program.Endpoint().Take().size(), 2u);
  f2.ScrollBarDMX->UserScroll(60);  // dark to dark: nothing moves, nothing is sent
  EXPECT_EQ(program.Endpoint().Count(), 0u);
}

// A packet is sent for a fader that moves, not for a level that changes. Channel 201 goes dark
// without a packet of its own, so its 0 shows up in the packet of a fader that did move.
TEST_F(PatchFaders, CleanUpZeroesTheWholeBufferAndSendsOnlyForFadersThatMove) {
  f2.SpeedButtonclear->UserClick();
  EXPECT_EQ(program.Endpoint().Count(), 0u);  // all twelve already at level 0

  f.ScrollBarDMX->UserScroll(200);
  f.ScrollBar[0]->UserScroll(0);  // channel 201, outside the patch window's strip
  f2.ScrollBar[0]->UserScroll(0);
  f2.ScrollBar[1]->UserScroll(0);
  program.Endpoint().Take();

  f2.SpeedButtonclear->UserClick();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 2u);
  // The two fader moves before the click used 12 and 13 and the clean-up uses 14 and 15, so its
  // last packet is 12 + 3. It has to be dark in slot 200 as well.
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence + 3, 0, 0, kDark), sent[1].bytes));
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(f2.ScrollBar[k]->Position(), 255);
    EXPECT_EQ(f2.Label_D[k]->Caption(), "0");
  }
}

// Unlike the clear button on the main window's DMX page, which empties the list too.
TEST_F(PatchFaders, CleanUpLeavesTheSceneListAlone) {
  f.ListView1->AddItem({"1", {"1000", "1000"}});
  f2.SpeedButtonclear->UserClick();
  EXPECT_EQ(f.ListView1->Count(), 1u);
}

// All twelve faders travel from 255 to 0, which gives twelve packets, numbers 12 to 23. The last
// must show all 512 levels at 255, including the 500 that no fader of the strip stands for.
TEST_F(PatchFaders, FullHeightLightsAll512LevelsWithOnePacketPerFader) {
  f2.SpeedButton1->UserClick();
  const auto sent = program.Endpoint().Take();
  ASSERT_EQ(sent.size(), 12u);
  Levels full;
  full.fill(255);
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence + 11, 0, 0, full), sent[11].bytes));
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(f2.ScrollBar[k]->Position(), 0);
    EXPECT_EQ(f2.Label_D[k]->Caption(), "255");
  }
}

// A send that fails in the middle of the clean-up must not keep the remaining faders from moving
// down, and twelve failures of one cause make one message.
TEST_F(PatchFaders, AFailingSendNeitherStopsCleanUpHalfWayNorRaisesTwelveMessages) {
  f2.SpeedButton1->UserClick();
  program.Endpoint().Take();
  program.Endpoint().FailSends("Host Lookup Canceled");
  f2.SpeedButtonclear->UserClick();
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"Host Lookup Canceled"});
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(f2.ScrollBar[k]->Position(), 255) << k;
    EXPECT_EQ(f2.Label_D[k]->Caption(), "0") << k;
  }
  program.Endpoint().FailSends(std::nullopt);
  const auto sent = TickAndTake();
  ASSERT_EQ(sent.size(), 1u);
  // Full height used 12 to 23 and the failed sends used none, so the tick carries 24, that is 12 +
  // 12. Its dark levels show that the buffer was cleared even though no packet could go out.
  EXPECT_TRUE(BytesMatch(ArtDmx(kFirstSequence + 12, 0, 0, kDark), sent[0].bytes));
}

// The value flows one way, from the patch window's edit to the main window's, and packets take the
// universe from the latter. 300 is 0x012C, hence 0x2C and 0x01 in the packet.
TEST_F(PatchFaders, UniverseEditSetsTheMainWindowsEditWhichEveryArtDmxCarries) {
  f2.Edit_dmxuni->UserPaste("300");
  EXPECT_EQ(f.Edit_dmxuni->Text(), "300");
  EXPECT_EQ(f.UpDowndmxuni->Position(), 300);
  EXPECT_EQ(f2.UpDowndmxuni->Position(), 300);
  f2.ScrollBar[0]->UserScroll(0);
  EXPECT_TRUE(program.Endpoint().SentExactly(
      {{"192.168.1.255", ArtDmx(kFirstSequence, 0x2C, 0x01, LevelsWith({{0, 255}}))}}));

  f2.Edit_dmxuni->UserPaste("99999");
  EXPECT_EQ(f2.Edit_dmxuni->Text(), "32767");
  EXPECT_EQ(f.Edit_dmxuni->Text(), "32767");
  f2.UpDowndmxuni->UserClick(TUDBtnType::btNext);
  EXPECT_EQ(f.Edit_dmxuni->Text(), "32767");
  f2.UpDowndmxuni->UserClick(TUDBtnType::btPrev);
  EXPECT_EQ(f2.Edit_dmxuni->Text(), "32766");
  EXPECT_EQ(f.Edit_dmxuni->Text(), "32766");
  EXPECT_EQ(f.UpDowndmxuni->Position(), 32766);

  // A change on the main window does not reach the patch window's edit...
  f.Edit_dmxuni->UserPaste("7");
  EXPECT_EQ(f2.Edit_dmxuni->Text(), "32766");
  // ...until its arrows copy it over, even when the step leaves its own text as it was.
  f2.Edit_dmxuni->UserPaste("32767");
  f.Edit_dmxuni->UserPaste("7");
  // The step stops at 32767, so the patch window's text does not change and its change handler
  // cannot do the copying. The arrow click itself has to write the value to the main window,
  // replacing the 7.
  f2.UpDowndmxuni->UserClick(TUDBtnType::btNext);
  EXPECT_EQ(f.Edit_dmxuni->Text(), "32767");
  EXPECT_TRUE(program.TakeErrors().empty());
}

// The letter gets into the text here, and the conversion then fails. The main window keeps 42, the
// last valid value, so packets stay on that universe, and an arrow click reports the bad text
// again without stepping.
TEST_F(PatchFaders, UniverseEditTakesAnyTypedTextAndReportsWhatIsNotANumber) {
  f2.Edit_dmxuni->UserPaste("42");
  f2.Edit_dmxuni->UserType("k");  // no key filter on this window
  EXPECT_EQ(f2.Edit_dmxuni->Text(), "42k");
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"'042k' is not a valid integer value"});
  EXPECT_EQ(f.Edit_dmxuni->Text(), "42");
  f2.UpDowndmxuni->UserClick(TUDBtnType::btNext);
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{"'042k' is not a valid integer value"});
  EXPECT_EQ(f.Edit_dmxuni->Text(), "42");
}

}  // namespace

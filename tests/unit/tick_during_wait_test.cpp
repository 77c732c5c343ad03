// A handler that waits between its requests (the node search's 50 ms) serves the ticks that fall due
// meanwhile: the DMX page's output keeps its spacing, and the tick's other work waits for a later tick.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::testing::BytesMatch;
using lumivane::testing::FakeEndpoint;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr std::uint16_t kOpDmx = 0x5000;
constexpr std::uint16_t kOpPoll = 0x2000;

std::uint16_t OpCodeOf(const FakeEndpoint::Sent& s) {
  return static_cast<std::uint16_t>(s.bytes.at(8) | (s.bytes.at(9) << 8));
}

class TicksFollowTheClock : public ::testing::Test {
 protected:
  static TestProgramOptions Options() {
    TestProgramOptions options;
    options.ticks_follow_clock = true;
    return options;
  }

  // Moves virtual time on in 1 ms steps, running what each step posts, as the event loop would.
  void RunFor(milliseconds span) {
    for (milliseconds t{0}; t < span; ++t) {
      program.Clock().Advance(milliseconds(1));
      program.Application().RunPending();
    }
  }

  TestProgram program{Options()};
  lumivane::TForm1& f = program.Form1();
};

TEST_F(TicksFollowTheClock, ArtDmxKeepsItsSpacingAcrossANodeSearch) {
  f.PageControl1->UserShowPage(f.TabSheet3);
  RunFor(milliseconds(130));
  f.SpeedButton1->UserClick();  // two ArtPoll 50 ms apart
  RunFor(milliseconds(130));

  const std::vector<FakeEndpoint::Sent> sent = program.Endpoint().Take();
  std::vector<nanoseconds> dmx_times;
  std::vector<nanoseconds> poll_times;
  for (const auto& s : sent) {
    if (OpCodeOf(s) == kOpDmx) dmx_times.push_back(s.at);
    if (OpCodeOf(s) == kOpPoll) {
      EXPECT_TRUE(BytesMatch(lumivane::golden::kArtPoll, s.bytes));
      poll_times.push_back(s.at);
    }
  }
  ASSERT_EQ(poll_times.size(), 2u);
  ASSERT_GE(dmx_times.size(), 6u);
  int during_search = 0;
  for (std::size_t i = 1; i < dmx_times.size(); ++i) {
    const nanoseconds gap = dmx_times[i] - dmx_times[i - 1];
    EXPECT_GE(gap, milliseconds(39)) << "packet " << i;
    EXPECT_LE(gap, milliseconds(41)) << "packet " << i;
  }
  for (const nanoseconds t : dmx_times) during_search += (t > poll_times[0] && t < poll_times[1]) ? 1 : 0;
  EXPECT_EQ(during_search, 1);  // 50 ms hold one tick
}

TEST_F(TicksFollowTheClock, DuringAWaitTheOtherPagesTickWorkIsSkippedNotDone) {
  f.PageControl1->SetActivePage(f.TabSheet6);  // the upgrade page's counter counts ticks
  RunFor(milliseconds(80));
  const std::uint32_t before = f.Frame.TickCounter;
  EXPECT_EQ(before, 2u);
  f.SpeedButton1->UserClick();
  EXPECT_EQ(f.Frame.TickCounter, before);  // the tick that fell due in the wait did nothing here
  program.Endpoint().Take();               // the search's two polls
  RunFor(milliseconds(40));
  EXPECT_EQ(f.Frame.TickCounter, before + 1);
  EXPECT_EQ(program.Endpoint().Count(), 0u);
}

}  // namespace

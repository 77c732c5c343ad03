// The 40 ms tick reaches the user-interface thread a little ahead of its deadline: the DMX page's frame
// is made then and leaves at the deadline itself; a late tick sends at once; the other pages' tick work
// runs when the tick comes, without waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/frame_state.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::testing::FakeEndpoint;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

bool IsArtDmx(const FakeEndpoint::Sent& s) {
  return s.bytes.size() == 530 && s.bytes.at(8) == 0x00 && s.bytes.at(9) == 0x50;
}

class TickDeadline : public ::testing::Test {
 protected:
  static TestProgramOptions Options() {
    TestProgramOptions options;
    options.ticks_follow_clock = true;
    return options;
  }

  // The clock moved to `at` after the program's start, then the messages that posted run.
  void MoveTo(nanoseconds at) {
    program.Clock().Set(start + at);
    program.Application().RunPending();
  }

  TestProgram program{Options()};
  lumivane::TForm1& f = program.Form1();
  const nanoseconds start = program.Clock().Now();
};

TEST_F(TickDeadline, TheDmxPagesFrameLeavesAtTheDeadlineHoweverEarlyOrLateTheTickCame) {
  struct Case {
    microseconds moved_to;  // when the user-interface thread runs the first tick (its deadline: 40 ms)
    bool sent;
    microseconds sent_at;
  };
  const Case cases[] = {
      {microseconds(37'999), false, {}},                   // not yet posted
      {microseconds(38'000), true, microseconds(40'000)},  // posted the lead ahead: waits out the rest
      {microseconds(39'750), true, microseconds(40'000)},
      {microseconds(40'000), true, microseconds(40'000)},
      {microseconds(41'500), true, microseconds(41'500)},  // late: at once
  };
  static_assert(lumivane::kTickLead == microseconds(2000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moved_to.count());
    TestProgram p{Options()};
    lumivane::TForm1& form = p.Form1();
    const nanoseconds t0 = p.Clock().Now();
    form.PageControl1->UserShowPage(form.TabSheet3);
    p.Endpoint().Take();
    p.Clock().Set(t0 + c.moved_to);
    p.Application().RunPending();
    const std::vector<FakeEndpoint::Sent> sent = p.Endpoint().Take();
    if (!c.sent) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(IsArtDmx(sent[0]));
    EXPECT_EQ(sent[0].at - t0, nanoseconds(c.sent_at));
    EXPECT_EQ(p.Clock().Now() - t0, nanoseconds(c.sent_at));
  }
}

TEST_F(TickDeadline, FramesKeepTheirDeadlinesThroughANodeSearchsWait) {
  f.PageControl1->UserShowPage(f.TabSheet3);
  program.Endpoint().Take();
  // In 1 ms steps, each step's messages run; the search (two ArtPoll 50 ms apart) waits in between.
  for (int ms = 1; ms <= 400; ++ms) {
    if (ms == 95) f.SpeedButton1->UserClick();
    if (program.Clock().Now() - start < milliseconds(ms)) MoveTo(milliseconds(ms));
  }
  std::vector<nanoseconds> dmx;
  for (const auto& s : program.Endpoint().Take()) {
    if (IsArtDmx(s)) dmx.push_back(s.at - start);
  }
  std::vector<nanoseconds> expected;
  for (int k = 1; k <= 10; ++k) expected.push_back(milliseconds(40 * k));
  EXPECT_EQ(dmx, expected);
}

TEST_F(TickDeadline, OtherPagesDoTheirTickWorkWhenTheTickComesWithoutWaiting) {
  f.PageControl1->SetActivePage(f.TabSheet6);  // the upgrade page's counter counts ticks
  MoveTo(milliseconds(38));
  EXPECT_EQ(f.Frame.TickCounter, 1u);
  EXPECT_EQ(program.Clock().Now() - start, milliseconds(38));
  EXPECT_EQ(program.Endpoint().Count(), 0u);
}

}  // namespace

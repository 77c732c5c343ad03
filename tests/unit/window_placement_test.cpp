// Where the main window opens: in the middle of the screen's free area, at its design size where that
// fits, shrunk to it on a small screen with the log and its clear button still inside, and never below
// the size where its regions would overlap.
#include <gtest/gtest.h>

#include "tests/support/test_program.h"

namespace {

using lumivane::TForm1;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;

TestProgram OnScreen(vcl::TWorkArea area) {
  TestProgramOptions options;
  options.work_area = area;
  return TestProgram(options);
}

int Bottom(const vcl::TControl& c) { return c.Top() + c.Height(); }

TEST(WindowPlacement, AFreeAreaThatHoldsTheDesignSizeCentresTheWindowAtIt) {
  TestProgram program = OnScreen({0, 40, 1920, 1000});  // a task bar along the top
  const TForm1& f = program.Form1();
  EXPECT_EQ(f.Width(), 1282);
  EXPECT_EQ(f.Height(), 752);
  EXPECT_EQ(f.Left(), (1920 - 1282) / 2);
  EXPECT_EQ(f.Top(), 40 + (1000 - 752) / 2);
}

TEST(WindowPlacement, OnA1366By768ScreenTheWindowFitsWithTheLogAndItsButtonInside) {
  // 768 less a 40-pixel task bar and a 30-pixel title bar.
  TestProgram program = OnScreen({0, 30, 1366, 698});
  const TForm1& f = program.Form1();
  EXPECT_EQ(f.Width(), 1282);
  EXPECT_EQ(f.Height(), 698);
  EXPECT_EQ(f.Left(), (1366 - 1282) / 2);
  EXPECT_EQ(f.Top(), 30);
  EXPECT_LE(Bottom(*f.Message), f.Height());
  EXPECT_LE(Bottom(*f.Panel1), f.Height());
  EXPECT_LE(Bottom(*f.TreeView1), f.Height());
  EXPECT_GE(f.Message->Top(), Bottom(*f.PageControl1));  // the log keeps clear of the pages
  EXPECT_GT(f.Message->Height(), 100);
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(WindowPlacement, NoScreenMakesTheWindowSmallerThanItsMinimumAndNoUserDoesEither) {
  TestProgram program = OnScreen({0, 0, 800, 480});
  TForm1& f = program.Form1();
  EXPECT_EQ(f.Width(), f.Constraints.MinWidth);
  EXPECT_EQ(f.Height(), f.Constraints.MinHeight);
  EXPECT_EQ(f.Left(), 0);
  EXPECT_EQ(f.Top(), 0);
  // At the minimum the regions still keep apart: the log below the pages, the clear button beside it.
  EXPECT_GE(f.Message->Top(), Bottom(*f.PageControl1));
  EXPECT_GE(f.Panel1->Top(), Bottom(*f.PageControl1));
  EXPECT_GT(f.Message->Height(), 0);
  f.UserResize(300, 200);
  EXPECT_EQ(f.Width(), f.Constraints.MinWidth);
  EXPECT_EQ(f.Height(), f.Constraints.MinHeight);
}

}  // namespace

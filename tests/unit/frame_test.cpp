// The main window's start-up, resizing, log clearing and the tick that follows the page shown.
#include <gtest/gtest.h>

#include "tests/support/test_program.h"

namespace {

using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;

// Builds the whole program on test doubles and checks what the main form looks like once created,
// how it resizes, and what its timer does. Creating the form selects the page, lists the ports,
// fills the grid, records the column ratios and starts one timer, and later tests rely on that
// state. Ticks are fired by hand and act according to the page shown, so a test selects a page,
// drains the endpoint, ticks, and counts the packets sent.
TEST(FormCreate, OpensOnTheRdmPageWithTheHiddenPagesHiddenAndTheDefaultsSet) {
  TestProgram program;
  auto& f = program.Form1();
  EXPECT_EQ(f.Caption(), "LUMIVANE V1.0.35 灯光WIFI ArtNet sACN RDM DMX512 无线DMX 转码器");
  EXPECT_EQ(f.Width(), 1282);
  EXPECT_EQ(f.Height(), 752);
  EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet2);
  EXPECT_FALSE(f.TabSheet5->TabVisible());
  EXPECT_FALSE(f.TabSheet6->TabVisible());
  EXPECT_EQ(f.ComboBox_dhcp->Text(), "static ip address");
  EXPECT_EQ(f.ComboBoxIP->Text(), "静态IP地址");
  EXPECT_EQ(f.ComboBox_Port->Text(), "A");
  EXPECT_EQ(f.ComboBox_Fade->Text(), "1000");
  EXPECT_EQ(f.ComboBox_Hold->Text(), "1000");
  EXPECT_EQ(f.ComboBoxSpeed->Text(), "速度 Speed3");
  EXPECT_EQ(f.ProgressBarNetIAP->Max, 100);
  EXPECT_EQ(program.Timers().RunningCount(), 1u);
  EXPECT_NE(f.Frame.TimerId, 0u);
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(FormCreate, ServiceModeShowsTheFirmwarePagesAndTheRecordButtonAndChangesNothingElse) {
  for (const bool service : {false, true}) {
    SCOPED_TRACE(service ? "--service" : "no options");
    TestProgramOptions options;
    options.program.service_mode = service;
    TestProgram program(options);
    auto& f = program.Form1();
    EXPECT_EQ(f.TabSheet5->TabVisible(), service);
    EXPECT_EQ(f.TabSheet6->TabVisible(), service);
    EXPECT_EQ(f.SpeedButton23->Visible(), service);
    // Service mode brings out SpeedButton23 only; this one stays hidden either way.
    EXPECT_FALSE(f.SpeedButton24->Visible());
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet2);
  }
}

// Ports given on the command line keep their full path and their given order, so
// "/tmp/simulated-device" stays ahead of "/tmp/second". The system's ports follow with "/dev/"
// taken off.
TEST(FormCreate, ListsThePortsNamedOnTheCommandLineFirstThenTheSystemsByNameAndSelectsTheFirst) {
  struct Case {
    std::vector<std::string> system, given, listed;
    const char* selected;
  };
  const std::vector<Case> cases = {
      {{"/dev/ttyS0", "/dev/ttyUSB0"},
       {"/tmp/simulated-device", "/tmp/second"},
       {"/tmp/simulated-device", "/tmp/second", "ttyS0", "ttyUSB0"},
       "/tmp/simulated-device"},
      {{"/dev/ttyS0"}, {}, {"ttyS0"}, "ttyS0"},
      {{}, {"/tmp/simulated-device"}, {"/tmp/simulated-device"}, "/tmp/simulated-device"},
  };
  for (const Case& c : cases) {
    TestProgramOptions options;
    options.serial_ports = c.system;
    options.program.serial_ports = c.given;
    TestProgram program(options);
    EXPECT_EQ(program.Form1().ComboBoxPort->Items(), c.listed);
    EXPECT_EQ(program.Form1().ComboBoxPort->Text(), c.selected);
  }
}

TEST(FormCreate, CentresTheWindowOnTheScreen) {
  TestProgram program;
  // The recording front end's screen is 1920 x 1080.
  EXPECT_EQ(program.Form1().Left(), (1920 - 1282) / 2);
  EXPECT_EQ(program.Form1().Top(), (1080 - 752) / 2);
}

// One header row and one header column surround 32 rows of 16 cells, 512 channels. Cell takes the
// column first, and a row's header is its first channel, (row - 1) * 16 + 1: 17 for row 2 and 497
// for row 32.
TEST(FormCreate, FillsTheMonitorGridWithZerosAndChannelHeaders) {
  TestProgram program;
  const vcl::TStringGrid& grid = *program.Form1().StringGrid;
  EXPECT_EQ(grid.ColCount(), 17);
  EXPECT_EQ(grid.RowCount(), 33);
  EXPECT_EQ(grid.Cell(1, 0), "1");
  EXPECT_EQ(grid.Cell(16, 0), "16");
  EXPECT_EQ(grid.Cell(0, 1), "1");
  EXPECT_EQ(grid.Cell(0, 2), "17");
  EXPECT_EQ(grid.Cell(0, 32), "497");
  EXPECT_EQ(grid.Cell(16, 32), "0");
  EXPECT_EQ(grid.Cell(0, 0), "");
}

TEST(FormCreate, MissingPicturesAreReportedAndTheRestOfTheStartUpStillRuns) {
  TestProgramOptions options;
  options.with_pictures = false;
  TestProgram program(options);
  const auto errors = program.TakeErrors();
  // One error per picture; fatal on a mismatch because errors[2] is read below.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("A.bmp"), std::string::npos);
  EXPECT_NE(errors[2].find("C.bmp"), std::string::npos);
  // Interfaces, timer and scene list came up all the same.
  EXPECT_EQ(program.Form1().ComboBox_IP->Items().size(), 1u);
  EXPECT_EQ(program.Timers().RunningCount(), 1u);
  EXPECT_EQ(program.Form1().ListView1->Columns().size(), 3u);
}

TEST(FormCreate, SceneListGetsItsThreeColumns) {
  TestProgram program;
  const auto& columns = program.Form1().ListView1->Columns();
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].Caption, "Scene");
  EXPECT_EQ(columns[1].Caption, "Fade");
  EXPECT_EQ(columns[2].Caption, "Hold");
  EXPECT_EQ(columns[1].Width, 58);
  // The ratio is grid width over column width, 560 / 35 at start-up; resizing divides by it to get
  // the new column width.
  EXPECT_FLOAT_EQ(program.Form1().Frame.GridColumnRatio, 16.0f);
}

TEST(FormResize, WidensGridAndSceneColumnsInProportion) {
  TestProgram program;
  auto& f = program.Form1();
  // Read before the resize, since the expected width below adds the 240 to the old one.
  const int list_width = f.ListView1->Width();
  f.UserResize(1282 + 240, 752);
  EXPECT_EQ(f.StringGrid->Width(), 800);
  // 800 / 16 = 50, so the 17 columns keep their share of the grid.
  EXPECT_EQ(f.StringGrid->DefaultColWidth(), 50);
  // The division is done in float and cut to a whole number, not rounded; the test has to do the
  // same to match to the pixel.
  const int expected = static_cast<int>(static_cast<float>(list_width + 240) / f.Frame.SceneColumnRatio);
  for (const auto& column : f.ListView1->Columns()) EXPECT_EQ(column.Width, expected);
}

TEST(FormResize, BeforeTheRatiosAreRecordedNothingChanges) {
  TestProgram program;
  auto& f = program.Form1();
  // Zero stands for a ratio not yet recorded. The resize must then skip the division, leaving the
  // start-up width of 35.
  f.Frame.GridColumnRatio = 0;
  f.UserResize(1282 + 240, 752);
  EXPECT_EQ(f.StringGrid->DefaultColWidth(), 35);
}

TEST(LogClearButton, EmptiesTheLogAndTheNextLineIsTheFirst) {
  TestProgram program;
  auto& f = program.Form1();
  for (int i = 0; i < 1000; ++i) f.Message->Add("line");
  f.SpeedButton10->UserClick();
  EXPECT_EQ(f.Message->Count(), 0u);
  f.Message->Add("next");
  EXPECT_EQ(program.Log(), std::vector<std::string>{"next"});
}

// The form has already started its timer, so a second CreateTimer reports success and keeps the
// running one and its id.
TEST(Timer, CreateTimerWhileOneRunsStartsNoSecondAndDestroyStopsIt) {
  TestProgram program;
  auto& f = program.Form1();
  const auto id = f.Frame.TimerId;
  EXPECT_TRUE(f.CreateTimer());
  EXPECT_EQ(f.Frame.TimerId, id);
  EXPECT_EQ(program.Timers().RunningCount(), 1u);
  EXPECT_EQ(program.Timers().PeriodOf(id), std::chrono::milliseconds(40));
  f.DestroyTimer();
  EXPECT_EQ(f.Frame.TimerId, 0u);
  EXPECT_EQ(program.Timers().RunningCount(), 0u);
}

TEST(Timer, AFailedStartLeavesNoTimerAndReportsNothing) {
  TestProgram program;
  auto& f = program.Form1();
  // Needed first: with a timer still running, CreateTimer would return true without trying to
  // start one.
  f.DestroyTimer();
  program.Timers().FailStarts(true);
  EXPECT_FALSE(f.CreateTimer());
  EXPECT_EQ(f.Frame.TimerId, 0u);
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(Timer, TicksWaitingInTheQueueAreNotBunched) {
  TestProgram program;
  // On this page a tick sends exactly one packet, so counting packets counts the ticks that ran.
  program.Form1().PageControl1->UserShowPage(program.Form1().TabSheet3);
  program.Endpoint().Take();
  // Three timer periods pass while the user-interface thread is busy: one tick waits, not three.
  program.Timers().FireAll();
  program.Timers().FireAll();
  program.Timers().FireAll();
  program.Application().RunPending();
  EXPECT_EQ(program.Endpoint().Take().size(), 1u);
}

struct PageCase {
  // A name, not a pointer, because each case builds its own form with its own page objects.
  const char* page;
  std::size_t packets_per_tick;
};

TEST(TimerTick, SendsOnlyWhileTheDmxPageIsShown) {
  const PageCase cases[] = {{"TabSheet1", 0}, {"TabSheet2", 0}, {"TabSheet3", 1}, {"TabSheet4", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    TestProgram program;
    auto& f = program.Form1();
    f.PageControl1->UserShowPage(f.PageControl1->FindPage(c.page));
    // Drops whatever was sent before the counted ticks.
    program.Endpoint().Take();
    for (int i = 0; i < 5; ++i) program.Tick();
    const auto sent = program.Endpoint().Take();
    ASSERT_EQ(sent.size(), 5 * c.packets_per_tick);
    for (const auto& s : sent) {
      EXPECT_EQ(s.bytes.size(), 530u);
      EXPECT_EQ(s.host, "192.168.1.255");
    }
  }
}

// The counter runs 1, 2, 3 and starts again at 1. Seven ticks hold two whole rounds, which gives
// two packets. On other pages it does not move.
TEST(TimerTick, NetworkUpgradeCounterAdvancesOnlyOnItsPage) {
  TestProgram program;
  auto& f = program.Form1();
  program.Tick();
  EXPECT_EQ(f.Frame.TickCounter, 0u);
  // The upgrade page is never shown by a user; the program may show it.
  f.PageControl1->SetActivePage(f.TabSheet6);
  f.ComboBoxSpeed->SetItemIndex(0);  // "速度 Speed5": a step every 3 ticks
  std::vector<std::uint32_t> counts;
  for (int i = 0; i < 7; ++i) {
    program.Tick();
    counts.push_back(f.Frame.TickCounter);
  }
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 2, 3, 1, 2, 3, 1}));
  EXPECT_EQ(program.Endpoint().Take().size(), 2u);  // the marker burst's first two steps
  // An idle upgrade freezes the counter too: it keeps the 1 left by the seventh tick.
  f.NetIap.NetIapState = lumivane::net_iap::kIdle;
  program.Tick();
  EXPECT_EQ(f.Frame.TickCounter, 1u);
}

}  // namespace

// Scenes on the "DMX" page through the window: the list and its captions, selection, the fade and hold
// edits, playback on the tick (levels sent, log lines, stop and resume), the show file saved and loaded,
// and the faults mended: bad or too long times, a full list, a save that fails, a file that cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using lumivane::TForm1;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;

std::vector<std::string> Rows(const vcl::TListView& list) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const vcl::TListItem& item = list.Item(i);
    rows.push_back(item.Caption + " " + item.SubItems.at(0) + " " + item.SubItems.at(1));
  }
  return rows;
}

// One show-file record as it lies on disk: row number, 0x1E, fade and hold high byte first, levels.
std::string Record(std::uint8_t row, std::uint16_t fade, std::uint16_t hold, std::uint8_t channel1) {
  std::string r = {static_cast<char>(row),       0x1E,
                   static_cast<char>(fade >> 8), static_cast<char>(fade & 0xFF),
                   static_cast<char>(hold >> 8), static_cast<char>(hold & 0xFF)};
  r.append(512, '\0');
  r[6] = static_cast<char>(channel1);
  return r;
}

::testing::AssertionResult Same(const std::string& actual, const std::string& expected) {
  return lumivane::testing::BytesMatch(
      std::span(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size()),
      std::span(reinterpret_cast<const std::uint8_t*>(actual.data()), actual.size()));
}

class Scenes : public ::testing::Test {
 protected:
  explicit Scenes(TestProgramOptions options = {}) : program(std::move(options)) {
    f.PageControl1->UserShowPage(f.TabSheet3);
    program.NewLog();
  }

  // A scene with channel 1 at `level` and channel 2 at `level2`, taken from the faders.
  // The list is clicked where no row is first: with a row chosen, the combo texts would edit its entry.
  void AddScene(std::uint8_t level, std::uint8_t level2, const std::string& fade, const std::string& hold) {
    f.ListView1->UserClickRow(-1);
    f.ScrollBar[0]->UserScroll(255 - level);
    f.ScrollBar[1]->UserScroll(255 - level2);
    f.ComboBox_Fade->UserPaste(fade);
    f.ComboBox_Hold->UserPaste(hold);
    f.SpeedButton_Add->UserClick();
  }

  // Channel 1 of each ArtDmx the next n ticks send.
  std::vector<int> Channel1OverTicks(int n) {
    std::vector<int> levels;
    for (int i = 0; i < n; ++i) program.Tick();
    for (const auto& sent : program.Endpoint().Take()) levels.push_back(sent.bytes.at(18));
    return levels;
  }

  TestProgram program;
  TForm1& f = program.Form1();
};

TEST_F(Scenes, AddedRowsAreNumberedAndAnEditRebuildsEveryRowAsSceneN) {
  f.ListView1->UserClickRow(-1);  // no selection yet: the edits below change no entry
  AddScene(200, 0, "100", "500");
  AddScene(0, 255, "2000", "3000");
  EXPECT_EQ(Rows(*f.ListView1), (std::vector<std::string>{"No.1 100 500", "No.2 2000 3000"}));

  f.ListView1->UserClickRow(1);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"No.2"});
  EXPECT_EQ(f.ComboBox_Fade->Text(), "2000");
  EXPECT_EQ(f.ComboBox_Hold->Text(), "3000");
  EXPECT_EQ(f.DmxOutBuffer[0], 0);
  EXPECT_EQ(f.DmxOutBuffer[1], 255);
  EXPECT_EQ(f.ScrollBar[1]->Position(), 0);  // the faders show the scene

  f.ComboBox_Hold->UserPaste("4000");
  EXPECT_EQ(Rows(*f.ListView1), (std::vector<std::string>{"场景1 100 500", "场景2 2000 4000"}));
  EXPECT_EQ(f.ListView1->ItemIndex(), 1);  // the row being edited is shown chosen after the rebuild
  f.ComboBox_Fade->UserPaste("10");
  EXPECT_EQ(Rows(*f.ListView1)[1], "场景2 10 4000");

  // A key in the list selects again, on the way down and on the way up.
  f.ListView1->SetItemIndex(0);
  f.ListView1->UserKeyDown(40);
  f.ListView1->UserKeyUp(40);
  EXPECT_EQ(program.NewLog(), (std::vector<std::string>{"No.1", "No.1"}));
  EXPECT_EQ(f.DmxOutBuffer[0], 200);
  program.Endpoint().Discard();
}

TEST_F(Scenes, AClickOnNoRowLeavesNoSelectionSoEditsChangeNothing) {
  AddScene(10, 0, "100", "100");
  f.ListView1->UserClickRow(-1);
  EXPECT_FALSE(f.Scenes.SelectedScene.has_value());
  f.ComboBox_Fade->UserPaste("900");
  EXPECT_EQ(Rows(*f.ListView1), std::vector<std::string>{"No.1 100 100"});
  EXPECT_TRUE(program.NewLog().empty());
}

// With no row chosen by the user, typing a time for the next scene must not rewrite one already stored.
TEST(SceneSelection, EditsChangeOnlyTheRowTheUserChoseAndNoneAfterAddDeleteClearOrLoading) {
  struct Case {
    const char* name;
    std::string show_file;                   // loaded at start when not empty
    std::function<void(TForm1&)> before;     // what the user did before typing
    std::vector<std::string> rows_expected;  // the list after the typing
  };
  const auto add = [](TForm1& f) { f.SpeedButton_Add->UserClick(); };
  const std::vector<Case> cases = {
      {"nothing chosen since start",
       "",
       [&](TForm1& f) { add(f), add(f); },
       {"No.1 1000 1000", "No.2 1000 1000"}},
      {"a show loaded at start", Record(1, 100, 200, 5), [](TForm1&) {}, {"No.1 100 200"}},
      {"a row chosen, then Add",
       "",
       [&](TForm1& f) {
         add(f);
         f.ListView1->UserClickRow(0);
         add(f);
       },
       {"No.1 1000 1000", "No.2 1000 1000"}},
      {"a row chosen, then Delete",
       "",
       [&](TForm1& f) {
         add(f), add(f);
         f.ListView1->UserClickRow(0);
         f.SpeedButton_Delete->UserClick();
       },
       {"No.1 1000 1000"}},
      {"a row chosen, then Clear",
       "",
       [&](TForm1& f) {
         add(f);
         f.ListView1->UserClickRow(0);
         f.SpeedButton11->UserClick();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgramOptions options;
    if (!c.show_file.empty()) options.work_files.emplace_back("korvelan.show", c.show_file);
    TestProgram program(std::move(options));
    TForm1& f = program.Form1();
    f.PageControl1->UserShowPage(f.TabSheet3);
    c.before(f);
    EXPECT_FALSE(f.Scenes.SelectedScene.has_value());
    EXPECT_EQ(f.ListView1->ItemIndex(), -1);  // no row shows chosen either
    f.ComboBox_Fade->UserPaste("777");
    f.ComboBox_Hold->UserPaste("888");
    EXPECT_EQ(Rows(*f.ListView1), c.rows_expected);
    add(f);  // the typed times are what the next Add stores
    EXPECT_EQ(Rows(*f.ListView1).back(), "No." + std::to_string(c.rows_expected.size() + 1) + " 777 888");
    program.Endpoint().Discard();
  }
}

TEST_F(Scenes, TheChosenRowTakesEveryEditThroughTheRebuildsAndStaysShownChosen) {
  for (int i = 0; i < 3; ++i) f.SpeedButton_Add->UserClick();
  f.ListView1->UserClickRow(1);
  for (const char* fade : {"5", "50", "500"}) {
    f.ComboBox_Fade->UserPaste(fade);
    EXPECT_EQ(f.ListView1->ItemIndex(), 1);
  }
  f.ComboBox_Hold->UserPaste("6");
  EXPECT_EQ(Rows(*f.ListView1),
            (std::vector<std::string>{"场景1 1000 1000", "场景2 500 6", "场景3 1000 1000"}));
  program.Endpoint().Discard();
}

TEST_F(Scenes, DeleteRemovesTheLastRowAndTheNextAddOverwritesItsEntry) {
  AddScene(10, 0, "100", "200");
  AddScene(20, 0, "300", "400");
  f.ListView1->UserClickRow(0);
  f.SpeedButton_Delete->UserClick();
  EXPECT_EQ(Rows(*f.ListView1), std::vector<std::string>{"No.1 100 200"});
  EXPECT_EQ(f.Scenes.SceneTable[1].Levels[0], 20);  // the entry stays until an add
  AddScene(30, 0, "500", "600");
  EXPECT_EQ(Rows(*f.ListView1)[1], "No.2 500 600");
  EXPECT_EQ(f.Scenes.SceneTable[1].Levels[0], 30);
  EXPECT_EQ(f.Scenes.SceneTable[1].Fade, 500u);
  f.SpeedButton_Delete->UserClick();
  f.SpeedButton_Delete->UserClick();
  f.SpeedButton_Delete->UserClick();  // an empty list: nothing to do
  EXPECT_EQ(f.ListView1->Count(), 0u);
  program.Endpoint().Discard();
}

TEST_F(Scenes, TimesThatAreNoNumberOrLongerThanTheShowFileKeepsAddAndStoreNothing) {
  AddScene(10, 0, "100", "100");
  struct Case {
    const char* fade;
    const char* hold;
    const char* error;
  };
  const Case cases[] = {
      {"abc", "100", "'0abc' is not a valid integer value"},
      {"100", "1 s", "'01 s' is not a valid integer value"},
      {"70000", "100", "'70000' ms is too long: fade and hold are at most 65535 ms"},
      {"100", "65536", "'65536' ms is too long: fade and hold are at most 65535 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fade) + " / " + c.hold);
    f.ListView1->UserClickRow(-1);
    f.ComboBox_Fade->UserPaste(c.fade);
    f.ComboBox_Hold->UserPaste(c.hold);
    program.TakeErrors();
    f.SpeedButton_Add->UserClick();
    EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{c.error});
    EXPECT_EQ(f.ListView1->Count(), 1u);
  }
  // The edit refuses the same and keeps what the entry had.
  f.ListView1->UserClickRow(0);
  f.ComboBox_Fade->UserPaste("70000");
  EXPECT_EQ(program.TakeErrors().size(), 1u);
  EXPECT_EQ(f.Scenes.SceneTable[0].Fade, 100u);
  f.ComboBox_Fade->UserPaste("65535");
  EXPECT_EQ(f.Scenes.SceneTable[0].Fade, 65535u);
  program.Endpoint().Discard();
}

TEST_F(Scenes, TwoRowsAlternateWithTheirOwnFadeAndHold) {
  AddScene(200, 0, "100", "100");
  AddScene(0, 0, "40", "0");
  program.Endpoint().Take();
  f.SpeedButton18->UserClick();
  EXPECT_EQ(f.SpeedButton18->Caption(), "Stop");
  // A to B: three fading ticks, the landing, three holding (the last advances); B to A: two, landing, one.
  EXPECT_EQ(Channel1OverTicks(7), (std::vector<int>{200, 120, 40, 0, 0, 0, 0}));
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"运行场景2"});
  EXPECT_EQ(f.ListView1->ItemIndex(), 1);
  EXPECT_TRUE(f.ListView1->Focused());
  EXPECT_EQ(Channel1OverTicks(4), (std::vector<int>{0, 200, 200, 200}));
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"运行场景1"});
  EXPECT_EQ(f.ListView1->ItemIndex(), 0);
  EXPECT_EQ(Channel1OverTicks(2), (std::vector<int>{200, 120}));
}

TEST_F(Scenes, StoppingFreezesTheStepAndTheNextStartResumesIt) {
  AddScene(200, 0, "100", "100");
  AddScene(0, 0, "100", "100");
  program.Endpoint().Take();
  f.SpeedButton18->UserClick();
  EXPECT_EQ(Channel1OverTicks(2), (std::vector<int>{200, 120}));
  f.SpeedButton18->UserClick();
  EXPECT_EQ(f.SpeedButton18->Caption(), "Run");
  EXPECT_EQ(Channel1OverTicks(3), (std::vector<int>{120, 120, 120}));  // the tick keeps sending
  f.PageControl1->UserShowPage(f.TabSheet4);
  f.SpeedButton18->UserClick();
  program.Tick();  // on another page the step is frozen as by a stop
  f.PageControl1->UserShowPage(f.TabSheet3);
  EXPECT_EQ(Channel1OverTicks(2), (std::vector<int>{40, 0}));
}

TEST_F(Scenes, OneRowFadesIntoItselfAndLevelsEqualAtBothEndsWaitForTheLanding) {
  AddScene(100, 0, "0", "0");
  f.ScrollBar[1]->UserScroll(205);  // channel 2 at 50, not part of the scene
  program.Endpoint().Take();
  f.SpeedButton18->UserClick();
  program.Tick();
  EXPECT_EQ(f.DmxOutBuffer[1], 50);
  program.Tick();  // the landing copies the scene
  EXPECT_EQ(f.DmxOutBuffer[1], 0);
  program.Tick();
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"运行场景1"});
  for (int i = 0; i < 6; ++i) program.Tick();
  EXPECT_EQ(program.NewLog(), (std::vector<std::string>{"运行场景1", "运行场景1"}));
  EXPECT_EQ(f.Scenes.SceneTable[0].Fade, 1u);  // a zero fade reads 1 once played
  program.Endpoint().Discard();
}

TEST_F(Scenes, TheRunToggleNeedsRowsAndAnEmptiedListIdles) {
  f.SpeedButton18->UserClick();
  EXPECT_EQ(f.SpeedButton18->Caption(), "Run");
  EXPECT_EQ(f.Scenes.PlaybackRunning, 0);
  AddScene(100, 0, "100", "100");
  f.SpeedButton18->UserClick();
  f.SpeedButton11->UserClick();  // clear: the list goes, playback stays on
  EXPECT_EQ(Channel1OverTicks(3), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(program.NewLog().empty());
}

TEST_F(Scenes, AllTwoHundredFiftySixScenesPlayAndEditAndTheListTakesNoMore) {
  for (int i = 0; i < 256; ++i) AddScene(static_cast<std::uint8_t>(i), 0, "0", "0");
  program.NewLog();
  f.SpeedButton_Add->UserClick();
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Scene list full (256 scenes)"});
  EXPECT_EQ(f.ListView1->Count(), 256u);

  f.ListView1->UserClickRow(255);
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"No.256"});
  f.ComboBox_Hold->UserPaste("40");
  EXPECT_EQ(Rows(*f.ListView1)[255], "场景256 0 40");

  f.Scenes.CurrentScene = 254;
  program.Endpoint().Take();
  f.SpeedButton18->UserClick();
  for (int i = 0; i < 3; ++i) program.Tick();
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"运行场景256"});
  for (int i = 0; i < 4; ++i) program.Tick();  // hold 40: two holding ticks
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"运行场景1"});
  program.Endpoint().Discard();
}

TEST_F(Scenes, SaveWritesOneRecordPerRowAndLogs516PerRow) {
  f.SpeedButton22->UserClick();
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"没配置参数"});
  EXPECT_FALSE(std::filesystem::exists(program.WorkDir().Path() / "korvelan.show"));
  AddScene(200, 0, "1000", "258");
  AddScene(0, 0, "0", "65535");
  AddScene(7, 0, "100", "100");
  program.NewLog();
  f.SpeedButton22->UserClick();
  EXPECT_EQ(program.NewLog(), std::vector<std::string>{"Save:1548"});
  EXPECT_TRUE(Same(program.WorkDir().Read("korvelan.show"),
                   Record(1, 1000, 258, 200) + Record(2, 0, 65535, 0) + Record(3, 100, 100, 7)));
  program.Endpoint().Discard();
}

TEST_F(Scenes, ASaveThatFailsIsShownWithPathAndReasonAndKeepsTheOldShow) {
  program.WorkDir().Write("korvelan.show", Record(1, 5, 5, 5));
  ::chmod((program.WorkDir().Path() / "korvelan.show").c_str(), 0444);
  AddScene(200, 0, "1000", "1000");
  program.NewLog();
  f.SpeedButton22->UserClick();
  const auto errors = program.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("korvelan.show"), std::string::npos) << errors[0];
  EXPECT_TRUE(program.NewLog().empty());  // no "Save:" for a show that was not saved
  EXPECT_TRUE(Same(program.WorkDir().Read("korvelan.show"), Record(1, 5, 5, 5)));
  program.Endpoint().Discard();
}

TestProgramOptions WithShow(std::string bytes) {
  TestProgramOptions options;
  options.work_files.emplace_back("korvelan.show", std::move(bytes));
  return options;
}

TEST(ShowFileAtStart, WholeRecordsLoadAsNumberedRowsAndAPartialOneIsIgnored) {
  std::string file = Record(9, 100, 500, 50) + Record(9, 1000, 0, 60);
  file.resize(1136);
  TestProgram program(WithShow(file));
  TForm1& f = program.Form1();
  EXPECT_EQ(Rows(*f.ListView1), (std::vector<std::string>{"No.1 100 500", "No.2 1000 0"}));
  EXPECT_EQ(program.Log().back(), "Configuration Rows:2");
  EXPECT_EQ(f.Scenes.SceneTable[1].Levels[0], 60);
  EXPECT_EQ(f.DmxOutBuffer[0], 0);  // loading plays nothing
}

TEST(ShowFileAtStart, AFileOfMoreThan256RecordsLoadsTheFirst256AndSaysSo) {
  std::string file;
  for (int i = 0; i < 258; ++i)
    file += Record(static_cast<std::uint8_t>(i + 1), 100, 100, static_cast<std::uint8_t>(i));
  TestProgram program(WithShow(file));
  EXPECT_EQ(program.Form1().ListView1->Count(), 256u);
  const auto log = program.Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Scene list full (256 scenes)");
  EXPECT_EQ(log.back(), "Configuration Rows:256");
}

TEST(ShowFileAtStart, AShowThatCannotBeReadIsSaidAndTheProgramStarts) {
  TestProgram program;  // made first, so that its folder exists
  std::filesystem::create_directory(program.WorkDir().Path() / "korvelan.show");
  program.Form1().LoadShowFile();
  EXPECT_EQ(program.Log().back(), "Fail to Open File!!!");
  EXPECT_EQ(program.Form1().ListView1->Count(), 0u);
}

TEST(ShowFileAtStart, NoShowFileLoadsNothingAndSaysNothing) {
  TestProgram program;
  for (const std::string& line : program.Log()) EXPECT_EQ(line.find("Configuration Rows"), std::string::npos);
  EXPECT_EQ(program.Form1().ListView1->Count(), 0u);
}

}  // namespace

// The texts beyond captions in the current language: placeholders, section [Texts] of a language file,
// and the window's table following the language applied.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/text_table.h"
#include "platform/codepage.h"
#include "tests/support/test_program.h"

namespace {

using lumivane::FillPlaceholders;
using lumivane::TextTable;
using lumivane::testing::TestProgram;

// Filling is one pass from left to right in which a percent sign counts only when a number with a
// matching argument follows it. Extra arguments are ignored, and a number beyond the arguments
// stays in the text as written, so a wrong pattern shows up on screen instead of raising an error.
TEST(TextTable, PlaceholdersTakeTheirArgumentsAndEveryOtherPercentStays) {
  struct Case {
    const char* pattern;
    std::vector<std::string> arguments;
    const char* filled;
  };
  // In "%%1" the first percent sign has no digit after it and stays, then "%1" becomes "v", giving
  // "%v": doubling the sign is no escape. In "100% done, %2 left" the blank after the first sign
  // keeps it, and "%2" stays because only one argument came.
  const Case cases[] = {
      {"运行场景%1", {"3"}, "运行场景3"},
      {"您选择了 %1 文件.", {"2"}, "您选择了 2 文件."},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%1%1", {"x"}, "xx"},
      {"100% done, %2 left", {"a"}, "100% done, %2 left"},
      {"%1 ends with %", {"it"}, "it ends with %"},
      {"%%1", {"v"}, "%v"},
      {"no placeholder", {"unused"}, "no placeholder"},
      {"%1", {"%2"}, "%2"},  // an argument is not filled in again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FillPlaceholders(c.pattern, c.arguments), c.filled);
  }
}

// The key holds the placeholder itself, so the lookup has to come before the filling: with 12
// filled in first, the table would be asked for "运行场景12", which has no entry.
TEST(TextTable, TrFillsNumbersTextsAndCharactersAfterTheLookup) {
  const TextTable english =
      TextTable::FromFileText(platform::Utf8ToCp936("[Texts]\n运行场景%1=Running scene %1\n"));
  EXPECT_EQ(english.Tr("运行场景%1", 12), "Running scene 12");
  EXPECT_EQ(english.Tr("%1 of %2", std::string("a"), "b"), "a of b");
  // A char goes in as a character but a std::uint8_t as a number. The two are easily mixed up,
  // since a stream prints a std::uint8_t as a character and 7 would come out as a control code.
  EXPECT_EQ(english.Tr("%1%2", 'x', std::uint8_t{7}), "x7");
  // An empty table gives the text back as its own form, and the placeholder is still filled.
  EXPECT_EQ(TextTable{}.Tr("运行场景%1", 12), "运行场景12");
}

// The section name matches in any letter case, while keys must match exactly apart from the blanks
// around them. Of two entries with the same key the first one counts.
TEST(TextTable, TheTextsSectionIsReadInCodePage936WithExactKeys) {
  // The same key also stands under [Form1] and in a comment line, each with a different form, so
  // reading the wrong place would show in the result. The conversion is needed because the
  // literals here are UTF-8 and the table reads code page 936.
  const std::string file = platform::Utf8ToCp936(
      "[Form1]\n"
      "没配置参数=not this one\n"
      "[texts]\n"
      "; 没配置参数=a comment\n"
      "  没配置参数  =  No scene is set up  \n"
      "没配置参数=the second entry of a key\n"
      "Recording ended: %1=录制结束: %1\n"
      "recording ended: %1=lower case is another key\n"
      "癆=first\n"
      "癮=second\n"
      "empty=\n"
      "no equals sign\n"
      "[Other]\n"
      "打开失败=not in the section\n");
  const TextTable table = TextTable::FromFileText(file);
  struct Case {
    const char* text;
    // Equal to the text wherever the table has no usable entry. That includes "empty=", whose
    // blank form must not wipe the text from the screen.
    const char* form;
  };
  const Case cases[] = {
      {"没配置参数", "No scene is set up"},
      {"Recording ended: %1", "录制结束: %1"},
      {"RECORDING ENDED: %1", "RECORDING ENDED: %1"},
      // Two characters whose code-page bytes differ only in the letter case of the trailing byte.
      {"癆", "first"},
      {"癮", "second"},
      {"empty", "empty"},
      {"打开失败", "打开失败"},
      {"not listed", "not listed"},
      // Blanks around a text are kept around its form.
      {"  没配置参数 ", "  No scene is set up "},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Blanks are set aside for the search and put back after it: "  没配置参数 " keeps its two in front
    // and one behind, although the entry's own blanks were trimmed.
    EXPECT_EQ(table.Lookup(c.text), c.form);
  }
}

// A language file that cannot be opened raises no error; each text then stands for itself.
TEST(TextTable, AMissingFileIsAnEmptyTable) {
  const TextTable table = TextTable::FromFile("/nonexistent/lang_en.ini");
  EXPECT_TRUE(table.Empty());
  EXPECT_EQ(table.Lookup("打开失败"), "打开失败");
}

// ---- the main window's table follows the language applied ----

lumivane::testing::TestProgramOptions WithLanguageFiles(std::optional<std::string> config) {
  lumivane::testing::TestProgramOptions options;
  // "Tool line" has a different form in each file, so it tells which table is in use. 没配置参数 is
  // listed in the English file alone and falls back to itself in Chinese.
  options.files.push_back({"lang_en.ini", platform::Utf8ToCp936("[Form1]\nSpeedButton1=Find Node\n"
                                                                "[Texts]\n没配置参数=No scene is set up\n"
                                                                "Tool line=Tool line in English\n")});
  options.files.push_back({"lang_ch.ini", platform::Utf8ToCp936("[Texts]\nTool line=工具的行\n")});
  if (config) options.files.push_back({"config.cfg", *config});
  return options;
}

TEST(WindowTexts, WithoutSettingsTheTextsAreChineseAndTheToggleSwitchesThemBothWays) {
  TestProgram program(WithLanguageFiles(std::nullopt));
  lumivane::TForm1& form = program.Form1();
  EXPECT_EQ(form.Tr("Tool line"), "工具的行");
  // This click logs a text from inside a handler, which shows that handlers use the window's
  // current table too, not just direct calls of Tr.
  form.SpeedButton22->UserClick();
  EXPECT_EQ(program.Log().back(), "没配置参数");

  form.Label_korvelan->UserClick();
  EXPECT_EQ(form.Tr("Tool line"), "Tool line in English");
  form.SpeedButton22->UserClick();
  EXPECT_EQ(program.Log().back(), "No scene is set up");

  // The label and the group box both switch to whichever language is not shown. Here the box leads
  // back to Chinese; in the tests below it also leads to English.
  form.GroupBox1->UserClick();
  form.SpeedButton22->UserClick();
  EXPECT_EQ(program.Log().back(), "没配置参数");
  EXPECT_TRUE(program.TakeErrors().empty());
}

TEST(WindowTexts, EnglishAfterARestartAndAFailedToggleKeepsTheTextsOfTheLanguageShown) {
  TestProgram program(WithLanguageFiles("[Form1]\nLanguage=ENU\n"));
  lumivane::TForm1& form = program.Form1();
  EXPECT_EQ(form.Tr("Tool line"), "Tool line in English");

  // A folder takes the place of the settings file, so the new language cannot be saved there. The
  // file has to go first for the folder to be created, and the entry inside keeps the folder from
  // being removed or replaced as an empty one could be.
  std::filesystem::remove(program.ExeDir().Path() / "config.cfg");
  std::filesystem::create_directories(program.ExeDir().Path() / "config.cfg" / "x");
  form.Label_korvelan->UserClick();
  // The failed save is reported once, and captions and table both stay English. If one of them
  // moved on alone, the window would mix two languages.
  EXPECT_EQ(program.TakeErrors().size(), 1u);
  EXPECT_EQ(form.SpeedButton1->Caption(), "Find Node");
  EXPECT_EQ(form.Tr("Tool line"), "Tool line in English");
}

// With the shipped language files: the toggles, combo items and memo lines of the windows follow the
// language, the toggles keep their state across a switch, and their handlers read the caption of the
// language shown.
std::string ShippedFile(const char* name) {
  // Binary mode and the stream-buffer iterators keep each byte, blanks and line ends included, so
  // the program gets the code-page text unchanged. A file that cannot be opened gives an empty
  // string.
  std::ifstream in(std::filesystem::path(LUMIVANE_READY_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowTexts, TogglesComboItemsAndMemoLinesFollowTheLanguageAndTheTogglesKeepTheirState) {
  lumivane::testing::TestProgramOptions options;
  for (const char* name : {"lang_ch.ini", "lang_en.ini", "lang_ch_2.ini", "lang_en_2.ini"}) {
    options.files.push_back({name, ShippedFile(name)});
  }
  options.files.push_back({"config.cfg", "[Form1]\nLanguage=ENU\n"});
  TestProgram program(options);
  lumivane::TForm1& form = program.Form1();
  EXPECT_EQ(form.BitBtn_Identify->Caption(), "Identify");
  EXPECT_EQ(form.SpeedButton23->Caption(), "Record");
  EXPECT_EQ(form.ComboBoxIP->Items(),
            (std::vector<std::string>{"Static IP address", "Dynamic DHCP address"}));
  EXPECT_EQ(form.Memo1->Line(0), "Open the firmware file ->");

  form.SpeedButton23->UserClick();
  EXPECT_EQ(form.SpeedButton23->Caption(), "Stop");
  EXPECT_EQ(program.Log().back(), "Recording the DMX file...");
  // The second item is picked so that a selection lost when the items are replaced would show.
  form.ComboBoxIP->UserSelect(1);

  // The recording button's handler reads the state from the caption, so the switch has to turn
  // "Stop" into "停止". With "录制" there, the next click would start a recording instead of ending
  // one.
  form.GroupBox1->UserClick();  // to Chinese, while recording
  EXPECT_EQ(form.SpeedButton23->Caption(), "停止");
  EXPECT_EQ(form.BitBtn_Identify->Caption(), "识别Identify");
  EXPECT_EQ(form.ComboBoxIP->Items(), (std::vector<std::string>{"静态IP地址", "动态DHCP地址"}));
  EXPECT_EQ(form.ComboBoxIP->ItemIndex(), 1);
  EXPECT_EQ(form.ComboBoxIP->Text(), "动态DHCP地址");
  EXPECT_EQ(form.Memo1->Line(0), "请打开烧录文件 ->");
  form.SpeedButton23->UserClick();  // stops: the caption read in Chinese
  EXPECT_EQ(form.SpeedButton23->Caption(), "录制");
  EXPECT_EQ(program.Log().back(), "录制文件已保存 korvelan.dmx1");

  form.GroupBox1->UserClick();  // to English, stopped
  EXPECT_EQ(form.SpeedButton23->Caption(), "Record");
  EXPECT_TRUE(program.TakeErrors().empty());
}

// Scene rows already listed follow a switch: those the list's rebuild labelled are labelled again in the
// new language, with their times and the row chosen kept; rows added as "No.N" stay as they are.
TEST(WindowTexts, ListedSceneRowsFollowALanguageSwitch) {
  lumivane::testing::TestProgramOptions options;
  for (const char* name : {"lang_ch.ini", "lang_en.ini", "lang_ch_2.ini", "lang_en_2.ini"}) {
    options.files.push_back({name, ShippedFile(name)});
  }
  options.files.push_back({"config.cfg", "[Form1]\nLanguage=ENU\n"});
  TestProgram program(options);
  lumivane::TForm1& form = program.Form1();
  form.ComboBox_Fade->UserPaste("100");
  form.ComboBox_Hold->UserPaste("200");
  form.SpeedButton_Add->UserClick();
  form.SpeedButton_Add->UserClick();
  // Rows count from 0, so this picks the second one. The hold time pasted next goes to that row
  // alone: 200 becomes 300 there, and the first row keeps 200.
  form.ListView1->UserClickRow(1);
  form.ComboBox_Hold->UserPaste("300");  // rebuilds the list
  form.SpeedButton_Add->UserClick();     // a row after the rebuild
  form.ListView1->UserClickRow(1);
  const auto rows = [&] {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < form.ListView1->Count(); ++i) {
      const vcl::TListItem& row = form.ListView1->Item(i);
      shown.push_back(row.Caption + " " + row.SubItems.at(0) + " " + row.SubItems.at(1));
    }
    return shown;
  };
  // The rebuild relabelled the two rows it found as "1" and "2". The third was added afterwards,
  // with the times then in the boxes, and keeps its "No.3" through both switches.
  EXPECT_EQ(rows(), (std::vector<std::string>{"1 100 200", "2 100 300", "No.3 100 300"}));

  form.Label_korvelan->UserClick();  // to Chinese
  EXPECT_EQ(rows(), (std::vector<std::string>{"场景1 100 200", "场景2 100 300", "No.3 100 300"}));
  EXPECT_EQ(form.ListView1->ItemIndex(), 1);
  form.GroupBox1->UserClick();  // to English
  EXPECT_EQ(rows(), (std::vector<std::string>{"1 100 200", "2 100 300", "No.3 100 300"}));
  EXPECT_EQ(form.ListView1->ItemIndex(), 1);
  EXPECT_TRUE(program.TakeErrors().empty());
  // The list is what matters here, so whatever the endpoint still holds is dropped unexamined.
  program.Endpoint().Discard();
}

}  // namespace

// Both windows on screen as installed, with the language files beside the executable, in Chinese and in
// English; a real click on the language label; and the patch map with a dozen fixtures, one dragged with
// the real mouse. Screenshots of each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/Unit1.h"
#include "rdm/Unit2.h"
#include "tests/gui/on_screen_program.h"

namespace lumivane::gui::testing {
namespace {

// The executable's folder as installed: the language files and button pictures of the ready folder
// (the working folder), and config.cfg naming the language.
std::filesystem::path InstalledFolder(const std::string& language) {
  std::random_device random;
  auto path = std::filesystem::temp_directory_path() / ("lumivane-gui-lang-" + std::to_string(random()));
  std::filesystem::create_directories(path);
  for (const char* file :
       {"clear.bmp", "save.bmp", "iap.bmp", "lang_ch.ini", "lang_en.ini", "lang_ch_2.ini", "lang_en_2.ini"}) {
    std::filesystem::copy_file(file, path / file);
  }
  std::ofstream(path / "config.cfg") << "[General]\r\nIP=0\r\n[Form1]\r\nLanguage=" << language << "\r\n";
  return path;
}

class LocalisedWindowsTest : public ::testing::TestWithParam<const char*>, protected OnScreenProgram {
 protected:
  LocalisedWindowsTest() : OnScreenProgram(InstalledFolder(GetParam()), {}, {}) {}
  ~LocalisedWindowsTest() override {
    CloseProgram();
    for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
  }

  static std::string TextOn(QWidget& widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) return button->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(&widget)) return label->text().toStdString();
    return {};
  }
  void OpenPatchWindowWithFixtures(int count) {
    TForm1& f = program->Form1();
    for (int k = 0; k < count; ++k) {
      f.Devices.UidTable[static_cast<std::size_t>(k)] = {0x4C5600010001u + static_cast<std::uint64_t>(k), 0,
                                                         0, 12, static_cast<std::uint16_t>(12 * k)};
      f.ComboBox_UID->AddItem("device");
    }
    f.Devices.DeviceCount = count;
    QTest::mouseClick(&WidgetOf(*f.ImageB), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WindowOf(program->Form2())));
    QTest::qWait(50);
  }
};

TEST_P(LocalisedWindowsTest, BothWindowsShowTheirLanguagesCaptions) {
  const bool english = std::string(GetParam()) == "ENU";
  QWidget& main_window = WindowOf(program->Form1());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  EXPECT_EQ(TextOn(WidgetOf(*program->Form1().SpeedButton1)), english ? "Find Node" : "查找节点Node");
  EXPECT_EQ(main_window.windowTitle().toStdString(), program->Form1().Caption());
  Save(main_window, english ? "gui-main-english.png" : "gui-main-chinese.png");

  OpenPatchWindowWithFixtures(0);
  EXPECT_EQ(TextOn(WidgetOf(*program->Form2().Label6)), english ? "Uni:" : "域:");
  Save(WindowOf(program->Form2()), english ? "gui-patch-english.png" : "gui-patch-chinese.png");
}

TEST_P(LocalisedWindowsTest, OneRealClickOnTheLanguageLabelSwitchesBothWindowsOnce) {
  const bool english = std::string(GetParam()) == "ENU";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WindowOf(program->Form1())));
  QWidget& label = WidgetOf(*program->Form1().Label_korvelan);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
  display->RedrawDirty();
  EXPECT_EQ(program->Form1().Settings.LanguageCode, english ? "CHS" : "ENU");
  EXPECT_EQ(TextOn(WidgetOf(*program->Form1().SpeedButton1)), english ? "查找节点Node" : "Find Node");
  EXPECT_EQ(program->Form2().Label6->Caption(), english ? "域:" : "Uni:");
}

TEST_P(LocalisedWindowsTest, ADozenFixturesOnTheMapAndOneDraggedWithTheMouse) {
  OpenPatchWindowWithFixtures(12);
  vcl::TPaintBox& map = *program->Form2().PaintBox1;
  QWidget& paint = WidgetOf(map);
  ASSERT_EQ(map.Canvas().Ops().size(), 512u);
  // Fixture 3 (slots 24..35) by its first cell, to slot 300: row 9, column 12. The cells are 22 pixels
  // at the design size; on a screen too small for the window they keep the size they had.
  const int w = program->Form2().Patch.CellWidth;
  const int h = program->Form2().Patch.CellHeight;
  const auto centre = [w, h](int slot) { return QPoint(slot % 32 * w + w / 2, slot / 32 * h + h / 2); };
  QTest::mousePress(&paint, Qt::LeftButton, {}, centre(24));
  QTest::mouseMove(&paint, centre(150));
  QTest::mouseMove(&paint, centre(300));
  QTest::mouseRelease(&paint, Qt::LeftButton, {}, centre(300));
  display->RedrawDirty();
  EXPECT_EQ(program->Form1().Devices.UidTable[2].StartSlot, 300);
  EXPECT_EQ(map.Describe().substr(300, 12), "bppppppppppp");
  EXPECT_EQ(TextOn(WidgetOf(*program->Form2().LabelAddr)), "Address:301");
  QTest::qWait(50);
  Save(WindowOf(program->Form2()),
       std::string("gui-patch-map-") + (std::string(GetParam()) == "ENU" ? "english" : "chinese") + ".png");
}

// Every page of both windows, the service pages included, for a look at each in both languages (run
// with a screen of 1366 x 768 to see them as on a small laptop).
class LocalisedServiceWindowsTest : public ::testing::TestWithParam<const char*>, protected OnScreenProgram {
 protected:
  static ProgramOptions Service() {
    ProgramOptions options;
    options.service_mode = true;
    return options;
  }
  LocalisedServiceWindowsTest() : OnScreenProgram(InstalledFolder(GetParam()), Service(), {"/dev/ttyUSB0"}) {}
  ~LocalisedServiceWindowsTest() override { CloseProgram(); }
};

TEST_P(LocalisedServiceWindowsTest, ScreenshotsOfEveryPage) {
  TForm1& form = program->Form1();
  QWidget& main_window = WindowOf(form);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  const std::string language = std::string(GetParam()) == "ENU" ? "english" : "chinese";
  // Two scenes listed and relabelled by an edit of the first one's fade, to show the rows' captions.
  form.SpeedButton_Add->UserClick();
  form.SpeedButton_Add->UserClick();
  form.ListView1->UserClickRow(0);
  form.ComboBox_Fade->UserPaste("500");
  ASSERT_EQ(form.ListView1->Item(1).Caption, language == "english" ? "2" : "场景2");
  int n = 0;
  for (vcl::TTabSheet* page :
       {form.TabSheet1, form.TabSheet2, form.TabSheet3, form.TabSheet4, form.TabSheet5, form.TabSheet6}) {
    form.PageControl1->UserShowPage(page);
    display->RedrawDirty();
    ASSERT_EQ(form.PageControl1->ActivePage(), page);
    // On the first page the focus frame shows around a universe's up-down arrows, reached as Tab does.
    if (page == form.TabSheet1) WidgetOf(*form.UpDownUniverse1).setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    Save(main_window, "gui-" + language + "-page" + std::to_string(++n) + ".png");
  }
  program->Form2().ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WindowOf(program->Form2())));
  QTest::qWait(50);
  Save(WindowOf(program->Form2()), "gui-" + language + "-patch.png");
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalisedServiceWindowsTest, ::testing::Values("CHS", "ENU"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                           return std::string(language.param) == "ENU" ? std::string("English")
                                                                       : std::string("Chinese");
                         });

INSTANTIATE_TEST_SUITE_P(Languages, LocalisedWindowsTest, ::testing::Values("CHS", "ENU"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                           return std::string(language.param) == "ENU" ? std::string("English")
                                                                       : std::string("Chinese");
                         });

}  // namespace
}  // namespace lumivane::gui::testing

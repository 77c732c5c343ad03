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
#include "app/program.h"
#include "gui/display.h"
#include "gui/event_pump.h"
#include "gui/qt_front_end.h"
#include "platform/clock.h"
#include "platform/datagram_sender.h"
#include "platform/host_interfaces.h"
#include "platform/manual_timer_service.h"
#include "rdm/Unit2.h"

namespace lumivane::gui::testing {
namespace {

class CountingSender final : public platform::DatagramSender {
 public:
  void SendTo(const std::string& /*host*/, std::uint16_t /*port*/,
              std::span<const std::uint8_t> /*bytes*/) override {
    ++count;
  }
  std::size_t count = 0;
};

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

class LocalisedWindowsTest : public ::testing::TestWithParam<const char*> {
 protected:
  LocalisedWindowsTest()
      : exe_dir(InstalledFolder(GetParam())),
        front_end([this](QDialog& dialog) {
          if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) boxes.push_back(box->text().toStdString());
          return static_cast<int>(QDialog::Rejected);
        }),
        pump([] {}),
        application(front_end),
        interfaces(std::vector<platform::InterfaceAddress>{{"192.0.2.10", "255.255.255.0"}}) {
    pump.Attach(application);
    program = std::make_unique<Program>(
        SystemServices{application, udp, timers, clock, interfaces, serial_ports, serial_port, exe_dir, {}});
    display = std::make_unique<Display>(pump);
    front_end.SetOnFormShown([this](vcl::TForm& form) { display->ShowForm(form); });
    display->AddForm(program->Form1());
    display->AddForm(program->Form2());
    display->ShowForm(program->Form1());
  }
  ~LocalisedWindowsTest() override {
    front_end.SetOnFormShown({});
    display.reset();
    program.reset();
    std::error_code ignored;
    std::filesystem::remove_all(exe_dir, ignored);
    for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
  }

  QWidget& WidgetOf(const vcl::TControl& control) {
    QWidget* widget = display->WidgetOf(control);
    if (widget == nullptr) throw std::runtime_error("no view for " + control.Name());
    return *widget;
  }
  QWidget& WindowOf(vcl::TForm& form) { return display->ViewOf(form)->Widget(); }
  static void Save(QWidget& window, const std::string& name) {
    const char* folder = std::getenv("LUMIVANE_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    EXPECT_TRUE(
        window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromStdString(name)));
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

  std::filesystem::path exe_dir;
  std::vector<std::string> boxes;
  QtFrontEnd front_end;
  EventPump pump;
  vcl::TApplication application;
  CountingSender udp;
  platform::ManualTimerService timers;
  platform::SteadyClock clock;
  platform::FixedInterfaceLister interfaces;
  platform::FixedSerialPortLister serial_ports;
  platform::TermiosSerialPort serial_port;  // never opened
  std::unique_ptr<Program> program;
  std::unique_ptr<Display> display;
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

INSTANTIATE_TEST_SUITE_P(Languages, LocalisedWindowsTest, ::testing::Values("CHS", "ENU"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                           return std::string(language.param) == "ENU" ? std::string("English")
                                                                       : std::string("Chinese");
                         });

}  // namespace
}  // namespace lumivane::gui::testing

// The program as ./scripts/run opens it, on the demo network of simulated nodes that demo_network.sh
// starts inside a private network namespace: the real platform (UDP endpoint, timer threads) and the
// program's own start-up path, with the demo folder's settings. A real click on "查找节点Node" lists the
// four demo nodes, and a screenshot of the main window shows them.
//
// Usage: gui_demo_network_test DEMO_FOLDER (or LUMIVANE_DEMO_DIR), run in that folder, so that the
// pictures load by bare name as they do for the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/qt_front_end.h"

namespace lumivane::gui::testing {
namespace {

constexpr int kSearchTimeoutMs = 5000;

std::optional<std::filesystem::path> DemoFolder() {
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1) return std::filesystem::path(arguments.at(1).toStdString());
  if (const char* folder = std::getenv("LUMIVANE_DEMO_DIR")) return std::filesystem::path(folder);
  return std::nullopt;
}

// The interfaces of this process's network namespace (not those sysfs was mounted for). The program
// broadcasts as soon as it starts, so it runs only where loopback is all there is.
std::vector<std::string> NetworkInterfaces() {
  std::ifstream dev("/proc/self/net/dev");
  std::vector<std::string> names;
  for (std::string line; std::getline(dev, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;  // the two heading lines
    const auto first = line.find_first_not_of(' ');
    names.push_back(line.substr(first, colon - first));
  }
  return names;
}

std::string ScreenshotPath(const char* name) {
  const char* folder = std::getenv("LUMIVANE_SCREENSHOT_DIR");
  return std::string(folder != nullptr ? folder : ".") + "/" + name;
}

// Every dialog is answered "cancel"; the texts of message boxes are kept for the test to report.
std::function<int(QDialog&)> RecordingBoxes(std::vector<std::string>& boxes) {
  return [&boxes](QDialog& dialog) {
    if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) boxes.push_back(box->text().toStdString());
    return static_cast<int>(QDialog::Rejected);
  };
}

TEST(DemoNetworkTest, ClickingFindNodesListsTheFourDemoNodes) {
  const std::optional<std::filesystem::path> demo = DemoFolder();
  ASSERT_TRUE(demo.has_value()) << "usage: gui_demo_network_test DEMO_FOLDER (see demo_network.sh)";
  ASSERT_TRUE(std::filesystem::exists(*demo / "config.cfg")) << *demo << " holds no config.cfg";
  ASSERT_EQ(NetworkInterfaces(), std::vector<std::string>{"lo"})
      << "not inside a network namespace with loopback only; not starting the program";

  std::vector<std::string> boxes;
  QtFrontEnd front_end(RecordingBoxes(boxes));
  EventPump pump([] {});  // outlives the runtime, whose threads post through it
  AppWindows windows(front_end, pump, *demo);
  ASSERT_FALSE(windows.Terminated());
  TForm1& form = windows.GetRuntime().GetProgram().Form1();
  Display& display = windows.GetDisplay();
  QWidget& main_window = display.ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));

  // The windows carry the folder's icon picture, pixel for pixel.
  const QImage icon_file(QString::fromStdString((*demo / kWindowIconFile).string()));
  ASSERT_FALSE(icon_file.isNull());
  const QIcon icon = QApplication::windowIcon();
  ASSERT_EQ(icon.availableSizes(), QList<QSize>{icon_file.size()});
  EXPECT_EQ(icon.pixmap(icon_file.size()).toImage().convertToFormat(icon_file.format()), icon_file);

  QWidget* button = display.WidgetOf(*form.SpeedButton1);
  auto* tree = dynamic_cast<QTreeWidget*>(display.WidgetOf(*form.TreeView1));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(button->isVisible());
  // Nothing is listed before the search: what the tree shows next comes from the click.
  ASSERT_EQ(form.TreeView1->Count(), 0u);
  ASSERT_EQ(tree->topLevelItemCount(), 0);

  const std::size_t first_new_line = form.Message->Count();
  QTest::mouseClick(button, Qt::LeftButton);

  static const std::regex kReply(R"(^Receive from IP:(127\.0\.0\.[0-9]+) OpPollReply .*)");
  auto replies = [&form, first_new_line] {
    std::map<std::string, int> per_address;
    const std::vector<std::string>& lines = form.Message->Lines();
    for (std::size_t i = first_new_line; i < lines.size(); ++i) {
      std::smatch match;
      if (std::regex_match(lines[i], match, kReply)) ++per_address[match[1].str()];
    }
    return per_address;
  };
  auto reply_count = [&replies] {
    int count = 0;
    for (const auto& [address, n] : replies()) count += n;
    return count;
  };
  // Two polls, one answer to each from every node.
  const bool found = QTest::qWaitFor(
      [&] { return form.TreeView1->Count() == 4 && tree->topLevelItemCount() == 4 && reply_count() >= 8; },
      kSearchTimeoutMs);
  std::string log;
  for (std::size_t i = first_new_line; i < form.Message->Count(); ++i) log += form.Message->Line(i) + "\n";
  ASSERT_TRUE(found) << "after the click the tree holds " << form.TreeView1->Count() << " nodes, shows "
                     << tree->topLevelItemCount() << "; the log says:\n"
                     << log;

  // The search went to the directed broadcast of the loopback interface the demo folder chooses.
  ASSERT_GE(form.Message->Count(), first_new_line + 2);
  EXPECT_EQ(form.Message->Line(first_new_line), "Find nodes...");
  EXPECT_EQ(form.Message->Line(first_new_line + 1), "Send To IP:127.255.255.255 Art-Net Poll Length:18");
  EXPECT_EQ(replies(), (std::map<std::string, int>{
                           {"127.0.0.2", 2}, {"127.0.0.3", 2}, {"127.0.0.4", 2}, {"127.0.0.5", 2}}))
      << log;

  // Each node once, whatever order the replies came in; the widget shows the model's items as they are.
  static const std::regex kItem(R"(^([0-9]+)\[(127\.0\.0\.[0-9]+)\].*MAC:.*)");
  std::set<std::string> listed;
  for (std::size_t i = 0; i < form.TreeView1->Count(); ++i) {
    const std::string& text = form.TreeView1->ItemText(i);
    EXPECT_EQ(tree->topLevelItem(static_cast<int>(i))->text(0).toStdString(), text);
    std::smatch match;
    EXPECT_TRUE(std::regex_match(text, match, kItem)) << text;
    if (match.empty()) continue;
    EXPECT_EQ(match[1].str(), std::to_string(i)) << text;
    listed.insert(match[2].str());
  }
  EXPECT_EQ(listed, (std::set<std::string>{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}));

  const std::string screenshot = ScreenshotPath("gui-demo-network.png");
  EXPECT_TRUE(main_window.grab().save(QString::fromStdString(screenshot))) << screenshot;
  for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
}

TEST(DemoNetworkTest, TheViewPageShowsTheDemoNodesMovingRamp) {
  const std::optional<std::filesystem::path> demo = DemoFolder();
  ASSERT_TRUE(demo.has_value()) << "usage: gui_demo_network_test DEMO_FOLDER (see demo_network.sh)";
  ASSERT_EQ(NetworkInterfaces(), std::vector<std::string>{"lo"})
      << "not inside a network namespace with loopback only; not starting the program";
  QtFrontEnd front_end([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  EventPump pump([] {});
  AppWindows windows(front_end, pump, *demo);
  ASSERT_FALSE(windows.Terminated());
  TForm1& form = windows.GetRuntime().GetProgram().Form1();
  QWidget& main_window = windows.GetDisplay().ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  form.PageControl1->UserShowPage(form.TabSheet4);

  // Node 1 streams the ramp on universe 0, shifted by one level a frame: two frames apart, the first
  // cell has moved and its neighbour stands one above it.
  const std::string first = form.StringGrid->Cell(1, 1);
  const bool moving = QTest::qWaitFor(
      [&] {
        const std::string now = form.StringGrid->Cell(1, 1);
        return now != first && form.StringGrid->Cell(2, 1) == std::to_string((std::stoi(now) + 1) % 256);
      },
      kSearchTimeoutMs);
  ASSERT_TRUE(moving) << "the grid's first cells read " << form.StringGrid->Cell(1, 1) << ", "
                      << form.StringGrid->Cell(2, 1);
  EXPECT_TRUE(form.Message->Lines().back().starts_with("Receive from IP127.0.0.2 OpDmx:"))
      << form.Message->Lines().back();
  QTest::qWait(100);
  const std::string screenshot = ScreenshotPath("gui-view-ramp.png");
  EXPECT_TRUE(main_window.grab().save(QString::fromStdString(screenshot))) << screenshot;
}

// The RDM page on the demo network: "发现设备Find" lists the demo fixtures (three behind each node), the
// tick's DEVICE_INFO passes fill their addresses and footprints, and choosing one reads it into the page.
TEST(DemoNetworkTest, FindingDevicesAndChoosingOneFillsTheRdmPage) {
  const std::optional<std::filesystem::path> demo = DemoFolder();
  ASSERT_TRUE(demo.has_value()) << "usage: gui_demo_network_test DEMO_FOLDER (see demo_network.sh)";
  ASSERT_EQ(NetworkInterfaces(), std::vector<std::string>{"lo"})
      << "not inside a network namespace with loopback only; not starting the program";

  std::vector<std::string> boxes;
  QtFrontEnd front_end(RecordingBoxes(boxes));
  EventPump pump([] {});
  AppWindows windows(front_end, pump, *demo);
  ASSERT_FALSE(windows.Terminated());
  TForm1& form = windows.GetRuntime().GetProgram().Form1();
  Display& display = windows.GetDisplay();
  QWidget& main_window = display.ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  ASSERT_EQ(form.PageControl1->ActivePage(), form.TabSheet2);

  QWidget* find = display.WidgetOf(*form.SpeedButton2);
  ASSERT_NE(find, nullptr);
  QTest::mouseClick(find, Qt::LeftButton);
  constexpr std::size_t kDemoFixtures = 12;
  const auto all_polled = [&form] {
    const auto& items = form.ComboBox_UID->Items();
    return items.size() == kDemoFixtures &&
           std::all_of(items.begin(), items.end(),
                       [](const std::string& item) { return item.find(" Ch:012 ") != std::string::npos; });
  };
  ASSERT_TRUE(QTest::qWaitFor(all_polled, kSearchTimeoutMs))
      << form.ComboBox_UID->Items().size() << " devices; the last log line: "
      << (form.Message->Count() > 0 ? form.Message->Line(form.Message->Count() - 1) : "");
  // A pass has ended when a whole tick sends nothing; let the second one run out before reading.
  QTest::qWait(1500);

  auto* combo = dynamic_cast<QComboBox*>(display.WidgetOf(*form.ComboBox_UID));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), static_cast<int>(kDemoFixtures));
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);  // the user picks the next device in the list
  const int chosen = form.ComboBox_UID->ItemIndex();
  ASSERT_GE(chosen, 0);
  ASSERT_TRUE(QTest::qWaitFor(
      [&form] {
        return form.ComboBox_personality->Items().size() == 3 && form.Edit_Manu->Text() == "KORVELAN";
      },
      kSearchTimeoutMs))
      << "the page shows " << form.Edit_DeviceName->Text() << " / " << form.Edit_Manu->Text();
  EXPECT_TRUE(form.Edit_DeviceName->Text().starts_with("Fixture ")) << form.Edit_DeviceName->Text();
  EXPECT_EQ(form.Edit_Model->Text(), "LUMIVANE sim par");
  EXPECT_EQ(form.Edit_footprint->Text(), "12");
  EXPECT_EQ(form.Edit_Category->Text(), "Fixed Fixture");

  const std::string screenshot = ScreenshotPath("gui-demo-rdm.png");
  EXPECT_TRUE(main_window.grab().save(QString::fromStdString(screenshot))) << screenshot;
  for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
}

}  // namespace
}  // namespace lumivane::gui::testing

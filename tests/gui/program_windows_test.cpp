// The program's two windows on screen, built on fakes (a sender that sends nothing, timers fired by
// hand): a real click on the log's clear button, and screenshots of both windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "app/Unit1.h"
#include "artnet/node_details_window.h"
#include "gui/display.h"
#include "gui/focus_ring.h"
#include "rdm/Unit2.h"
#include "rdm/rdm_browser_window.h"
#include "tests/gui/on_screen_program.h"
#include "tests/support/rdm_packets.h"
#include "tests/unit/artnet_golden_packets.h"
#include "tests/unit/rdm_golden_packets.h"

namespace lumivane::gui::testing {
namespace {

// The executable's folder: a fresh one, with the button pictures of the ready folder (the working
// folder) when they are there, so that the screenshots show them.
std::filesystem::path MakeExecutableFolder() {
  // A random suffix gives the folder a name of its own, since create_directories accepts a folder
  // that already exists and two programs would then share one. OnScreenProgram takes the path over
  // and removes the folder at the end.
  std::random_device random;
  auto path = std::filesystem::temp_directory_path() / ("lumivane-gui-exe-" + std::to_string(random()));
  std::filesystem::create_directories(path);
  for (const char* glyph : {"clear.bmp", "save.bmp", "iap.bmp", "node.bmp", "tab_artnet.bmp", "tab_rdm.bmp",
                            "tab_dmx.bmp", "tab_view.bmp", "tab_usart.bmp", "tab_iap.bmp"}) {
    // With an error_code argument copy_file reports a failure there instead of throwing. The code
    // is left unread on purpose: a picture that is not in the working folder is skipped and the
    // others are still copied.
    std::error_code missing;
    std::filesystem::copy_file(glyph, path / glyph, missing);
  }
  return path;
}

// Couples a gtest fixture with the on-screen program, so every TEST_F below starts from a newly
// built program in its own folder. Nothing here fails a test because of a message box: a test that
// cares goes through `boxes` itself at its end.
class ProgramWindowsTest : public ::testing::Test, protected OnScreenProgram {
 protected:
  // Both arguments have defaults because TEST_F constructs its fixture without arguments. A
  // derived fixture passes its own options and ports, as the service one at the end does.
  explicit ProgramWindowsTest(ProgramOptions options = {}, std::vector<std::string> ports = {})
      : OnScreenProgram(MakeExecutableFolder(), std::move(options), std::move(ports)) {}
};

// Only the main window is put on the screen at start. The patch window already has a view and a
// widget by then, which is why its visibility can be asked before it was ever shown.
TEST_F(ProgramWindowsTest, TheMainWindowIsShownAndThePatchWindowStartsHidden) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(program->Form1())->Widget()));
  EXPECT_FALSE(display->ViewOf(program->Form2())->Widget().isVisible());
  // QWidget::size() leaves out the window frame, so the model's Width and Height are compared with
  // the client area.
  EXPECT_EQ(display->ViewOf(program->Form1())->Widget().size(),
            QSize(program->Form1().Width(), program->Form1().Height()));
}

// Runs the whole path of a click: Qt's button, the model's handler, the model's log and back to
// the text widget.
TEST_F(ProgramWindowsTest, ClickingTheLogsClearButtonEmptiesTheLogOnScreen) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  form.Message->Add("Find nodes...");
  // A change made directly in the model reaches its widget through RedrawDirty. Without this call
  // the next check could still see the old, empty text.
  display->RedrawDirty();
  // The cast to a reference throws std::bad_cast when the control is shown by another kind of
  // widget, so the test fails here and not on a null pointer later.
  auto& log = dynamic_cast<QPlainTextEdit&>(WidgetOf(*form.Message));
  ASSERT_FALSE(log.toPlainText().isEmpty());
  QWidget& button = WidgetOf(*form.SpeedButton10);
  // Widgets nest as the controls do: the button's widget sits directly in the panel's widget, so
  // its position is relative to the panel.
  ASSERT_EQ(button.parentWidget(), &WidgetOf(*form.Panel1));
  ASSERT_TRUE(button.isVisible());

  // Starting the program already records datagrams in the sender. Emptying the list first makes
  // the last check speak of the click alone.
  udp.sent.clear();
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(form.Message->Count(), 0u);
  // There is no RedrawDirty between the click and this check: a user action has to bring the
  // widgets up to date by itself.
  EXPECT_TRUE(log.toPlainText().isEmpty());
  EXPECT_TRUE(udp.sent.empty());
}

TEST_F(ProgramWindowsTest, ScreenshotsOfBothWindows) {
  QWidget& main_window = display->ViewOf(program->Form1())->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  program->Form1().Message->Add("Receive from IP:192.0.2.21 ArtPollReply");
  display->RedrawDirty();
  Save(main_window, "gui-main.png");

  program->Form2().ShowWindow();
  QWidget& patch_window = display->ViewOf(program->Form2())->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&patch_window));
  // The address map is drawn once the window is on screen.
  vcl::TPaintBox& map = *program->Form2().PaintBox1;
  // Without a paint handler the list of drawing operations would stay empty and the wait would run
  // into its timeout, so the wait is made only when there is a handler to fill it.
  if (map.OnPaint) {
    ASSERT_TRUE(QTest::qWaitFor([&map] { return !map.Canvas().Ops().empty(); }));
  }
  QTest::qWait(50);
  Save(patch_window, "gui-patch.png");
  // Checked last, so that a message box raised at start still leaves both pictures to look at.
  // ADD_FAILURE does not stop the loop, and every text is reported.
  for (const std::string& box : boxes) ADD_FAILURE() << "message box at start: " << box;
}

// Builds five scenes as a user does, moving a fader, entering a fade time and clicking the add
// button, then chooses one and takes the picture.
TEST_F(ProgramWindowsTest, TheDmxPageWithFiveScenesOnScreen) {
  TForm1& form = program->Form1();
  QWidget& main_window = display->ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  form.PageControl1->UserShowPage(form.TabSheet3);
  display->RedrawDirty();
  QWidget& add = WidgetOf(*form.SpeedButton_Add);
  // The button lies on the third page. It can be clicked only after that page is shown and
  // redrawn, hence the order of the steps above.
  ASSERT_TRUE(add.isVisible());
  const char* fades[] = {"100", "500", "1000", "2000", "3000"};
  for (int i = 0; i < 5; ++i) {
    form.ListView1->UserClickRow(-1);  // no row chosen: the time texts edit no scene
    // A fader stands at 255 for level 0, so position is 255 minus level. The five passes set fader
    // 0 to position 205 (level 50), fader 1 to 155 (level 100), and so on to fader 4 at 5 (level
    // 250). The step of 50 fits five faders; a sixth would give -45.
    form.ScrollBar[static_cast<std::size_t>(i)]->UserScroll(255 - 50 * (i + 1));
    form.ComboBox_Fade->UserPaste(fades[i]);
    QTest::mouseClick(&add, Qt::LeftButton);
  }
  ASSERT_EQ(form.ListView1->Count(), 5u);
  form.ListView1->UserClickRow(2);
  display->RedrawDirty();
  // Rows count from 0 and the log counts from 1: choosing row 2 writes "No.3".
  EXPECT_EQ(form.Message->Lines().back(), "No.3");
  QTest::qWait(50);
  Save(main_window, "gui-dmx-scenes.png");
  udp.sent.clear();
}

// Fills the node tree, the log and the scene list straight in the model, with no traffic, and
// takes one picture of each of the first four pages. The two service pages have their own test at
// the end.
TEST_F(ProgramWindowsTest, ScreenshotsOfEachPage) {
  TForm1& form = program->Form1();
  QWidget& main_window = display->ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  // What a search on a busy network leaves: names longer than the tree is wide, and a long log.
  form.TreeView1->AddItem("0[192.0.2.21]LUMIVANE Wi-Fi DMX node, stage left truss 1MAC:02:4C:56:53:00:01:");
  form.TreeView1->AddItem("1[192.0.2.22]LUMIVANE Wi-Fi DMX node, stage right truss 2MAC:02:4C:56:53:00:02:");
  for (int i = 0; i < 40; ++i)
    form.Message->Add("Receive from IP:192.0.2.21 OpPollReply line " + std::to_string(i));
  // One caption and two further texts fill the three columns of the scene list.
  form.ListView1->AddItem({"Scene 1", {"1000", "1000"}});
  const std::vector<std::pair<vcl::TTabSheet*, const char*>> pages{{form.TabSheet1, "page-artnet.png"},
                                                                   {form.TabSheet2, "page-rdm.png"},
                                                                   {form.TabSheet3, "page-dmx.png"},
                                                                   {form.TabSheet4, "page-view.png"}};
  for (const auto& [page, file] : pages) {
    form.PageControl1->UserShowPage(page);
    display->RedrawDirty();
    // Lets Qt work off the layout and paint events that the change of page queued before the
    // window is grabbed.
    QTest::qWait(20);
    Save(main_window, file);
  }
  for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
}

// Watches every event Qt delivers, for what the screen shows while a handler runs.
class EventWatch final : public QObject {
 public:
  // A filter on the application object is called before the target object gets its event, for
  // every widget of the program. That is how one watch can see both the log's paints and keys sent
  // to any control.
  explicit EventWatch(std::function<void(QObject*, QEvent*)> see) : see_(std::move(see)) {
    qApp->installEventFilter(this);
  }
  // Taken off here, before see_ is destroyed. The callback also refers to local variables of the
  // test, so the watch has to be declared after them and thus end before them.
  ~EventWatch() override { qApp->removeEventFilter(this); }
  // Returning false lets the event go on to its receiver; true would swallow it and change what is
  // being watched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    see_(watched, event);
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> see_;
};

// The write is one long handler on the user-interface thread. The test holds it to four things:
// the log is repainted in the middle of it, the busy pointer is up at those paints, no key gets
// in, and a key typed meanwhile is kept for afterwards.
TEST_F(ProgramWindowsTest, ThePatchWindowsWriteRepaintsTheLogUnderABusyPointerAndTakesNoKeyMeanwhile) {
  TForm1& form = program->Form1();
  for (std::size_t k = 0; k < 5; ++k) {
    // Five devices are entered by hand, each with a footprint of one slot, at start slots 0 to 4.
    // The table, the list of the combo box and DeviceCount below describe the same devices and
    // have to agree.
    form.Devices.UidTable[k] = {0x0D0A00000100u + k, 0, 0, 1, static_cast<std::uint16_t>(k)};
    form.ComboBox_UID->AddItem("device " + std::to_string(k + 1));
  }
  form.Devices.DeviceCount = 5;
  // A click on this image is what opens the patch window, so the window gets the five devices on
  // the program's own path.
  form.ImageB->UserClick();
  display->RedrawDirty();
  QWidget& patch_window = display->ViewOf(program->Form2())->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&patch_window));
  auto& log = dynamic_cast<QPlainTextEdit&>(WidgetOf(*form.Message));
  // The address field belongs to the main window, not to the patch window that is clicked. The key
  // held back is therefore one for another window.
  QWidget& address = WidgetOf(*form.Edit_address);
  // What the log showed at each of its paints while Write ran, and the keys that arrived meanwhile.
  std::vector<int> lines_painted;
  // Starts true and is and-ed at each paint, so a single paint without the busy pointer turns it
  // false for good. With no paint at all it would stay true, which is why the number of paints is
  // asserted before it is looked at.
  bool busy_at_every_paint = true;
  int keys_during = 0;
  EventWatch watch([&](QObject* watched, QEvent* event) {
    // InUserAction is true while a click's handler runs. Events outside it, such as the paints of
    // the windows being opened, do not count.
    if (!pump.InUserAction()) return;
    if (event->type() == QEvent::Paint && watched == log.viewport()) {
      // The number of text blocks is the number of lines in the log at that moment, so the vector
      // records how the log grew from paint to paint.
      lines_painted.push_back(log.blockCount());
      // Qt returns a null override cursor when none is set; a non-null one here means that the
      // busy pointer is on.
      busy_at_every_paint = busy_at_every_paint && QGuiApplication::overrideCursor() != nullptr;
    }
    if (event->type() == QEvent::KeyPress) ++keys_during;
  });
  // A key typed just before the press waits in Qt's queue until the handler is over.
  QCoreApplication::postEvent(&address, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
  udp.sent.clear();
  // The click is delivered synchronously: when this line returns, the handler has ended and
  // everything it sent is in udp.sent, one datagram for each of the five devices.
  QTest::mouseClick(&WidgetOf(*program->Form2().SpeedButton6), Qt::LeftButton);
  EXPECT_EQ(udp.sent.size(), 5u);
  // Two paints are the least that can show progress. The next check takes the first and the last
  // of them and asks for more lines in the last, so repainting an unchanged log would not pass.
  ASSERT_GE(lines_painted.size(), 2u) << "the log was not repainted while Write ran";
  EXPECT_LT(lines_painted.front(), lines_painted.back());
  EXPECT_TRUE(busy_at_every_paint);
  EXPECT_EQ(keys_during, 0);
  // The pointer has to be given back when the handler ends, or the program would look busy from
  // then on.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Now the queue is run in the ordinary way and the key posted before the click arrives. Finding
  // the 7 in the field proves that it was delayed, not dropped.
  QCoreApplication::processEvents();
  EXPECT_NE(form.Edit_address->Text().find('7'), std::string::npos) << form.Edit_address->Text();
}

// A device with footprint 0 occupies no slots, so the page shows a dash in place of a start
// address, while the device list keeps the raw number.
TEST_F(ProgramWindowsTest, TheRdmPageOfADeviceWithoutAFootprintShowsADash) {
  TForm1& form = program->Form1();
  QWidget& main_window = display->ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  // The entry starts with footprint 0 and start slot 0, and the list text below says the same:
  // address 001, no channels. The answer then changes the address in that text, which shows that
  // it was taken in.
  form.Devices.UidTable[0] = {0x0D0A00000789u, 0, 0, 0, 0};
  form.ComboBox_UID->AddItem("1 UID:0x0D0A00000789 Addr:001 Ch:000 Uni:0");
  form.Devices.DeviceCount = 1;
  form.ComboBox_UID->SetItemIndex(0);
  // DEVICE_INFO from it: a switch, footprint 0, no personality, start address FFFF; then its label.
  std::vector<std::uint8_t>
      info = {'A',  'r',  't',  '-',  'N',  'e',  't',  0,    0x00, 0x83, 0x00, 0x0E, 0x01, 0,
              0,    0,    0,    0,    0,    0,    0,    0x00, 0x00, 0x00, 0x01, 0x2B, 0x88, 0x88,
              0x00, 0x00, 0x00, 0x01,              // length 43, to us
              0x0D, 0x0A, 0x00, 0x00, 0x07, 0x89,  // from the device
              0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x00, 0x60, 0x13, 0x01, 0x00, 0x00, 0x05, 0x05,
              0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00};
  // Art-Net carries the RDM message without its start code 0xCC, yet the checksum includes it, so
  // the sum begins there. The message starts at byte 24, after the Art-Net header, and has 42
  // bytes here; its length field says 43 because it counts the start code. The sum comes to 1362,
  // or 0x0552, and is appended as 0x05, 0x52, high byte first.
  unsigned sum = 0xCC;
  for (std::size_t i = 24; i < info.size(); ++i) sum += info[i];
  info.push_back(static_cast<std::uint8_t>(sum >> 8));
  info.push_back(static_cast<std::uint8_t>(sum));
  // The packet enters where a received datagram would, together with the sender's address; no
  // socket is involved.
  program->DataReceived(info, "192.0.2.21");
  display->RedrawDirty();
  EXPECT_EQ(form.Edit_address->Text(), "-");
  EXPECT_EQ(dynamic_cast<QLineEdit&>(WidgetOf(*form.Edit_address)).text(), QStringLiteral("-"));
  // The list keeps the address as the device sent it: 0xFFFF is 65535.
  EXPECT_EQ(form.ComboBox_UID->Items()[0], "1 UID:0x0D0A00000789 Addr:65535 Ch:000 Uni:0");
  QTest::qWait(20);
  Save(main_window, "page-rdm-no-footprint.png");
}

// One reply puts a node in the tree. The mouse and then the keyboard open its details, a second
// reply refreshes them while they are open, and the copy button is checked through the real
// clipboard.
TEST_F(ProgramWindowsTest, ADoubleClickOrEnterOnANodeOpensItsDetailsAndCopyFillsTheClipboard) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  golden::PollReplyFields node;
  node.ip = {192, 0, 2, 21};
  node.long_name = "Stage left truss";
  std::vector<std::uint8_t> reply = golden::ArtPollReply(node);
  reply[23] = 0x62;                      // Status1: indicators locate, Port-Address set on the network
  reply[174] = 0x80, reply[175] = 0x80;  // PortTypes: two DMX512 outputs
  reply[182] = 0x80;                     // GoodOutputA: port 1 transmits
  const std::string report = "#0001 [0123] Power on";
  // The report has 21 characters and the field of the reply has 64, so the copy stays inside it
  // and leaves the bytes behind the text alone.
  std::copy(report.begin(), report.end(), reply.begin() + 108);  // NodeReport
  program->DataReceived(reply, "192.0.2.21");
  display->RedrawDirty();
  auto& tree = dynamic_cast<QTreeWidget&>(WidgetOf(*form.TreeView1));
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  // visualItemRect answers in the coordinates of the viewport, so the clicks below go to the
  // viewport and not to the tree widget around it.
  const QRect row = tree.visualItemRect(tree.topLevelItem(0));
  // A click selects the node (and brings the window forward); the double click then opens its details.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, row.center());
  // A single click may select the node but must not open anything.
  EXPECT_FALSE(program->NodeDetails().Visible());
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, row.center());
  TFormNode& details = program->NodeDetails();
  ASSERT_TRUE(details.Visible());
  QWidget& window = display->ViewOf(details)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto& text = dynamic_cast<QPlainTextEdit&>(WidgetOf(*details.MemoDetails));
  EXPECT_TRUE(text.toPlainText().contains("Long name: Stage left truss"));
  EXPECT_TRUE(text.toPlainText().contains("Node report: #0001 [0123] Power on"));
  // A text read from the top, not a log: it opens at its first line and a refresh keeps the place.
  EXPECT_EQ(text.verticalScrollBar()->value(), 0);
  // The same reply again stands for the next poll while the window is open. The details may be
  // rewritten by it, but the text must not jump away from its first line.
  program->DataReceived(reply, "192.0.2.21");
  display->RedrawDirty();
  EXPECT_EQ(text.verticalScrollBar()->value(), 0);
  QTest::mouseClick(&WidgetOf(*details.ButtonCopy), Qt::LeftButton);
  // The text starts with the address and has its lines separated by a single newline. Only the
  // beginning is compared, up to the label of the MAC line.
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("IP: 192.0.2.21  UDP port: 6454\nMAC: "));
  QTest::qWait(50);
  Save(window, "gui-node-details.png");

  // Closing hides the window but does not destroy it: `details` stays valid and the same object is
  // visible again after the Enter key.
  details.UserClose();
  EXPECT_FALSE(details.Visible());
  // The row clicked earlier is still the current one, so the tree needs nothing but the focus for
  // Return to act on that node.
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Return);
  EXPECT_TRUE(details.Visible());
  for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
}

// Plays the device's side of a conversation. The browser sends one request, the test answers it,
// and handling the answer sends the next request, so the answers have to come in the order in
// which the browser asks.
TEST_F(ProgramWindowsTest, DetailsOnTheRdmPageOpensTheBrowserWhichFillsAsTheDeviceAnswers) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  // The table of devices with a single UID gives the program the one device that the details
  // button then opens.
  program->DataReceived(lumivane::golden::TodData(0, 0, 0x00, {lumivane::golden::kThreeUids[0]},
                                                  lumivane::golden::kFirstUidCheck),
                        "192.0.2.21");
  display->RedrawDirty();
  // From here on the last datagram in the list is a request of the browser, which the helper below
  // relies on.
  udp.sent.clear();
  QTest::mouseClick(&WidgetOf(*form.ButtonRdmDetails), Qt::LeftButton);
  TFormRdmInfo& browser = program->RdmBrowser();
  ASSERT_TRUE(browser.Visible());
  QWidget& window = display->ViewOf(browser)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Each answer as the device sends it, to the request just sent (its transaction number at byte 38).
  const auto answer = [&](const lumivane::testing::Bytes& data) {
    // The assertions inside the lambda leave the lambda only. The test itself goes on to the next
    // answer, and the checks on the text at the end fail as well.
    ASSERT_FALSE(udp.sent.empty());
    const std::vector<std::uint8_t>& request = udp.sent.back().bytes;
    // A request without data has 24 bytes of Art-Net header, 23 of RDM message without the start
    // code, and 2 of checksum, 49 in all. A packet that long can be read at bytes 38, 44 and 45.
    ASSERT_GE(request.size(), 49u);
    // The length field counts the start code, which is not in this array: 24 bytes of header plus
    // the data. The six characters of the software label below give 30. Transaction number and PID
    // are copied from the request, so an answer always claims to be for whatever was asked last.
    lumivane::testing::Bytes message = {0x01,
                                        static_cast<std::uint8_t>(24 + data.size()),
                                        0x88,
                                        0x88,
                                        0x00,
                                        0x00,
                                        0x00,
                                        0x01,  // to the controller
                                        0x0D,
                                        0x0A,
                                        0x00,
                                        0x00,
                                        0x01,
                                        0x23,  // from the device
                                        request[38],
                                        0x00,
                                        0x00,
                                        0x00,
                                        0x00,  // transaction, ACK, root
                                        0x21,
                                        request[44],
                                        request[45],  // GET response, PID
                                        static_cast<std::uint8_t>(data.size())};
    message.insert(message.end(), data.begin(), data.end());
    // Two bytes for the checksum close the message before it is handed to WithTestSideChecksum.
    message.insert(message.end(), {0x00, 0x00});
    program->DataReceived(lumivane::testing::ArtRdmResponse(lumivane::testing::WithTestSideChecksum(message)),
                          "192.0.2.21");
  };
  // The 19 data bytes give, among others, a footprint of 12 (0x000C), personality 1 of 3, start
  // address 1 and, in the last byte, one sensor. That sensor is the reason for the two sensor
  // answers further down.
  answer({0x01, 0x00, 0x00, 0x05, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x01, 0x03, 0x00, 0x01,
          0x00, 0x00, 0x01});  // DEVICE_INFO, one sensor
  // Two bytes for each PID: 0060, 00C0, 0200, 0201, 0030, 0400 and 0401. The first was answered
  // already, and the six answers that follow serve the others in this same order. A change to this
  // list changes which requests come next.
  answer({0x00, 0x60, 0x00, 0xC0, 0x02, 0x00, 0x02, 0x01, 0x00, 0x30, 0x04, 0x00, 0x04, 0x01});  // 7 PIDs
  answer({'v', '1', '.', '2', '.', '0'});  // SOFTWARE_VERSION_LABEL
  // Sensor 0 measures a temperature in degrees Celsius, with a range of 0 to 150 (0x0096) and a
  // normal range of 0 to 80 (0x0050); the name follows as plain text. The unit comes from here,
  // the reading from the next answer.
  answer({0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x96, 0x00, 0x00, 0x00,
          0x50, 0x02, 'L',  'a',  'm',  'p',  ' ',  't',  'e',  'm',  'p'});  // SENSOR_DEFINITION
  // After the sensor number come the present value 0x0029, which is 41, the lowest 20, the highest
  // 55 and the recorded value 0.
  answer({0x00, 0x00, 0x29, 0x00, 0x14, 0x00, 0x37, 0x00, 0x00});             // SENSOR_VALUE 41
  answer({0x00, 0x00, 0x03, 0x00, 0x21, 0x00, 0x01, 0x00, 0x50});             // STATUS_MESSAGES
  // Hours are four bytes, high byte first: 0x04D2 is 4 * 256 + 210 = 1234. The lamp hours in the
  // next answer are 0x38 = 56.
  answer({0x00, 0x00, 0x04, 0xD2});                                           // DEVICE_HOURS
  answer({0x00, 0x00, 0x00, 0x38});                                           // LAMP_HOURS
  display->RedrawDirty();
  auto& text = dynamic_cast<QPlainTextEdit&>(WidgetOf(*browser.MemoInfo));
  EXPECT_TRUE(text.toPlainText().contains("Software version: v1.2.0"));
  EXPECT_TRUE(text.toPlainText().contains("Device hours: 1234  lamp hours: 56"));
  EXPECT_TRUE(text.toPlainText().contains("41 °C"));
  QTest::qWait(50);
  Save(window, "gui-rdm-browser.png");
  for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
}

// ---- the look, as a user meets it ----

TEST_F(ProgramWindowsTest, ANodeListWiderThanTheTreeScrollsSidewaysWithTheMacReadable) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  const std::string item = "0[192.0.2.21]LUMIVANE Wi-Fi DMX node, stage left truss 1MAC:02:4C:56:53:00:01:";
  form.TreeView1->AddItem(item);
  display->RedrawDirty();
  auto& tree = dynamic_cast<QTreeWidget&>(WidgetOf(*form.TreeView1));
  QTest::qWait(20);  // the scroll range follows the layout
  const QString text = QString::fromStdString(item);
  // The column is at least as wide as the text. The tree is narrower than that, so the next line
  // expects a sideways scroll range, and the MAC address at the end of the text can be reached.
  EXPECT_GE(tree.header()->sectionSize(0), tree.fontMetrics().horizontalAdvance(text));
  EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(tree.textElideMode(), Qt::ElideNone);
  EXPECT_FALSE(tree.topLevelItem(0)->icon(0).isNull()) << "the tree's items show the node icon";
}

TEST_F(ProgramWindowsTest, TheMonitorGridScrollsToItsLastColumnAtAnyWidth) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  form.PageControl1->UserShowPage(form.TabSheet4);
  // Window widths of 1282, 1522 and 1882 pixels, run one after the other on the same window, so
  // growing from an earlier size is covered too.
  for (const int extra : {0, 240, 600}) {
    SCOPED_TRACE(extra);
    form.UserResize(1282 + extra, 752);
    display->RedrawDirty();
    QTest::qWait(10);
    auto& grid = dynamic_cast<QTableWidget&>(WidgetOf(*form.StringGrid));
    // Scrolled as far right as it goes; where nothing scrolls, the maximum is 0 and this changes
    // nothing. Index 15 is the sixteenth column, and its rectangle is measured in the viewport.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    const QRect last = grid.visualRect(grid.model()->index(0, 15));
    EXPECT_GE(last.left(), 0);
    EXPECT_LE(last.right(), grid.viewport()->width()) << "column 16 stays cut off";
  }
}

TEST_F(ProgramWindowsTest, TheMonitorGridShowsAllSixteenColumnsWholeWithoutScrollingAtAnyWidth) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  form.PageControl1->UserShowPage(form.TabSheet4);
  for (const int extra : {0, 240, 600}) {
    SCOPED_TRACE(extra);
    form.UserResize(1282 + extra, 752);
    display->RedrawDirty();
    QTest::qWait(10);
    // The model keeps the form's column width and ratio: the grid's width over 16.
    EXPECT_EQ(form.StringGrid->DefaultColWidth(), form.StringGrid->Width() / 16);
    auto& grid = dynamic_cast<QTableWidget&>(WidgetOf(*form.StringGrid));
    // A header column and sixteen cells, all of the model's width, would need 17/16 of the grid:
    // at a width of 800 that is 17 * 50 = 850. The widget therefore has to fit its columns itself
    // and cannot copy the model's width.
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << "the grid still scrolls sideways";
    const QRect last = grid.visualRect(grid.model()->index(31, 15));
    EXPECT_GE(last.left(), 0);
    EXPECT_LE(last.right(), grid.viewport()->width()) << "column 16 is cut off";
    // The header column is the narrower one, and both still show their widest texts whole.
    EXPECT_LT(grid.verticalHeader()->width(), grid.columnWidth(0));
    // The widest level is 255, and the widest row heading is 497, the first slot of the last row:
    // 31 * 16 + 1.
    EXPECT_LE(grid.fontMetrics().horizontalAdvance(QStringLiteral("255")), grid.columnWidth(15));
    EXPECT_LE(grid.verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("497")),
              grid.verticalHeader()->width());
  }
}

TEST_F(ProgramWindowsTest, TheSceneListsHeaderShowsEachCaptionWhole) {
  TForm1& form = program->Form1();
  form.PageControl1->UserShowPage(form.TabSheet3);
  display->RedrawDirty();
  auto& list = dynamic_cast<QTreeWidget&>(WidgetOf(*form.ListView1));
  // The list has three columns, and each must be at least as wide as its own caption in the
  // header's font.
  for (int c = 0; c < 3; ++c) {
    const QString caption = list.headerItem()->text(c);
    EXPECT_GE(list.header()->sectionSize(c), list.header()->fontMetrics().horizontalAdvance(caption))
        << caption.toStdString();
  }
}

// Every step starts from the position the one before it left, so the expected numbers hold in this
// order only. Positions grow downwards: 255 is the bottom of the track and level 0.
TEST_F(ProgramWindowsTest, AFocusedFaderMovesWithTheKeysTheWheelAndClicksOnItsTrack) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  form.PageControl1->UserShowPage(form.TabSheet3);
  display->RedrawDirty();
  auto& fader = dynamic_cast<QScrollBar&>(WidgetOf(*form.ScrollBar[0]));
  vcl::TScrollBar& model = *form.ScrollBar[0];
  ASSERT_EQ(model.Position(), 255);  // at the bottom: level 0
  fader.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(fader.hasFocus());
  const std::vector<std::pair<Qt::Key, int>> keys{{Qt::Key_Up, 254},   {Qt::Key_PageUp, 238},
                                                  {Qt::Key_Down, 239}, {Qt::Key_PageDown, 255},
                                                  {Qt::Key_Home, 0},   {Qt::Key_End, 255}};
  // A line is 1 and a page is 16: 255 up to 254, a page up to 238, down to 239, a page down to
  // 255. Home and End then go to the two ends, and the handle is back at the bottom for the wheel.
  for (const auto& [key, position] : keys) {
    QTest::keyClick(&fader, key);
    EXPECT_EQ(model.Position(), position) << QKeySequence(key).toString().toStdString();
  }
  // One notch up: the usual three lines.
  QWheelEvent notch(QPointF(fader.width() / 2.0, fader.height() / 2.0), fader.mapToGlobal(QPointF(2, 2)),
                    QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers at once and leaves the event with its owner, so it may live on the stack. A
  // turn of 120 is one notch, and three lines up from 255 make 252.
  QApplication::sendEvent(&fader, &notch);
  EXPECT_EQ(model.Position(), 252);
  // A click on the track above the handle moves one page up.
  QTest::mouseClick(&fader, Qt::LeftButton, Qt::NoModifier, QPoint(fader.width() / 2, fader.height() / 3));
  // The handle is still near the bottom, so a third of the way down is free track above it: 252 -
  // 16 = 236. The output buffer then holds the level, 255 - 236 = 19.
  EXPECT_EQ(model.Position(), 236);
  EXPECT_EQ(form.DmxOutBuffer[0], 255 - 236);
  udp.sent.clear();
}

TEST_F(ProgramWindowsTest, ThePageTabsShowTheirIconsAndTheWindowKeepsAMinimumSize) {
  TForm1& form = program->Form1();
  QWidget& window = display->ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto& tabs = dynamic_cast<QTabWidget&>(WidgetOf(*form.PageControl1));
  for (int i = 0; i < tabs.count(); ++i)
    EXPECT_FALSE(tabs.tabIcon(i).isNull()) << tabs.tabText(i).toStdString();
  EXPECT_EQ(window.minimumSize(), QSize(form.Constraints.MinWidth, form.Constraints.MinHeight));
  // Rules out that the comparison above holds merely because neither side sets a minimum.
  EXPECT_GT(form.Constraints.MinWidth, 0);
}

// ---- the keyboard ----

// The control whose widget holds the focus (its own widget, or the widget inside it that has it).
const vcl::TControl* FocusedControl(Display& display, const vcl::TForm& form) {
  // Climbs from the focused widget through its parents, because the focus often sits on an inner
  // part, such as the edit field of a combo box. The nearest enclosing control wins. The result is
  // null when nothing has the focus or no control of the form owns the widget.
  QWidget* focused = QApplication::focusWidget();
  for (QWidget* w = focused; w != nullptr; w = w->parentWidget()) {
    for (const vcl::TControl* control : form.AllControls()) {
      if (display.WidgetOf(*control) == w) return control;
    }
  }
  return nullptr;
}

// Presses Tab from the window's first stop until the focus comes back round: the controls it stops at.
std::vector<const vcl::TControl*> TabRound(Display& display, vcl::TForm& form) {
  QWidget& window = display.ViewOf(form)->Widget();
  // Keyboard focus belongs to the active window. The patch window is tested after the main one and
  // has to be brought forward first.
  window.activateWindow();
  // Qt's focus chain is a ring through all widgets of the window, so the loop ends when it meets
  // the window again. The first visible, enabled widget that accepts Tab becomes the starting
  // point.
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisible() && w->isEnabled()) {
      w->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  std::vector<const vcl::TControl*> stops;
  // The limit of 400 stops a round that never comes back to its first stop, for example one caught
  // between two later controls. Such a round, or a focus that vanishes, ends in the failure below.
  for (int i = 0; i < 400 && QApplication::focusWidget() != nullptr; ++i) {
    const vcl::TControl* control = FocusedControl(display, form);
    if (control == nullptr) {
      ADD_FAILURE() << "Tab stopped at a widget of no control";
      break;
    }
    if (!stops.empty() && control == stops.front()) return stops;
    stops.push_back(control);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ADD_FAILURE() << "Tab did not come back round to the first stop";
  return stops;
}

// The up-down arrows beside an edit count as a button too.
bool IsButton(const vcl::TControl& control) {
  return dynamic_cast<const vcl::TSpeedButton*>(&control) != nullptr ||
         dynamic_cast<const vcl::TBitBtn*>(&control) != nullptr ||
         dynamic_cast<const vcl::TUpDown*>(&control) != nullptr;
}

// Every button on screen is a stop, and each stop lies not above the one before it in the same
// container, or beside it to its right.
void ExpectEveryButtonReachedInReadingOrder(Display& display, vcl::TForm& form, const std::string& where) {
  SCOPED_TRACE(where);
  const std::vector<const vcl::TControl*> stops = TabRound(display, form);
  for (const vcl::TControl* control : form.AllControls()) {
    QWidget* widget = display.WidgetOf(*control);
    // Buttons on pages not shown, and disabled ones, cannot be reached and are left out. The
    // caller has to show a page before its buttons are checked.
    if (!IsButton(*control) || widget == nullptr || !widget->isVisible() || !widget->isEnabled()) continue;
    EXPECT_NE(std::find(stops.begin(), stops.end(), control), stops.end())
        << control->Name() << " is not reached";
  }
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const vcl::TControl& a = *stops[i - 1];
    const vcl::TControl& b = *stops[i];
    // Bounds are relative to the parent, so two controls in different containers cannot be
    // compared by them.
    if (a.Parent() != b.Parent()) continue;
    const vcl::TBounds& p = a.Bounds();
    const vcl::TBounds& q = b.Bounds();
    // Compares the vertical centres, doubled to stay in whole numbers. Top 10 with height 20 gives
    // 40, and top 8 with height 24 gives 40 as well: the two count as one row despite their
    // different tops, and the second must then lie further right.
    const bool below = 2 * q.Top + q.Height > 2 * p.Top + p.Height;
    const bool right_of = q.Left > p.Left;
    EXPECT_TRUE(below || right_of) << b.Name() << " comes after " << a.Name()
                                   << " but lies above and left of it";
  }
}

TEST_F(ProgramWindowsTest, TabReachesEveryButtonOfEveryPageAndOfThePatchWindowInReadingOrder) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  // One round for each page, since Tab skips the controls of hidden pages. The sheet's name marks
  // the failure messages.
  for (vcl::TTabSheet* page : {form.TabSheet1, form.TabSheet2, form.TabSheet3, form.TabSheet4}) {
    form.PageControl1->UserShowPage(page);
    display->RedrawDirty();
    ExpectEveryButtonReachedInReadingOrder(*display, form, page->Name());
  }
  program->Form2().ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(program->Form2())->Widget()));
  ExpectEveryButtonReachedInReadingOrder(*display, program->Form2(), "Form2");
}

TEST_F(ProgramWindowsTest, SpaceAndEnterPressAFlatButtonAndTheLanguageLabelAndTheFocusShowsAroundIt) {
  TForm1& form = program->Form1();
  QWidget& window = display->ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(form.SpeedButton10->Flat);
  QWidget& clear = WidgetOf(*form.SpeedButton10);
  // Return is the key of the main block and Enter the one of the number pad; Qt reports them as
  // different keys, so both are tried.
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    // A new line in every pass, so each key has to empty the log itself and cannot pass on the
    // work of the one before.
    form.Message->Add("a line");
    display->RedrawDirty();
    clear.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &clear);
    QTest::keyClick(&clear, key);
    EXPECT_EQ(form.Message->Count(), 0u);
  }
  // A frame of its own around the focused button, above it in the window.
  const QWidget* ring = nullptr;
  // The frame is looked for among the window's direct children only: it belongs to the window, not
  // to the button, and so can extend beyond the button's edges.
  for (const QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (dynamic_cast<const FocusRing*>(child) != nullptr && child->isVisible()) ring = child;
  }
  ASSERT_NE(ring, nullptr);
  // The button's rectangle is moved into the window's coordinates, in which the ring's geometry is
  // given. Containing it is not enough; the ring must also be wider, or it would not show around
  // the button.
  const QRect framed(clear.mapTo(&window, QPoint(0, 0)), clear.size());
  EXPECT_TRUE(ring->geometry().contains(framed)) << "the focus frame does not surround the button";
  EXPECT_GT(ring->geometry().width(), framed.width());

  // The language label is a button to the keyboard: Space switches the language.
  QWidget& label = WidgetOf(*form.Label_korvelan);
  label.setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), &label);
  QTest::keyClick(&label, Qt::Key_Space);
  // The label toggles between two languages, so a key press that fired twice would end where it
  // began. This value shows one switch.
  EXPECT_EQ(form.Settings.LanguageCode, "ENU");
}

// ---- texts the controls cut ----

TEST_F(ProgramWindowsTest, TextsCutByTheirControlsShowWholeInTooltipsAndTheHostListOpensWider) {
  TForm1& form = program->Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(form)->Widget()));
  auto& hosts = dynamic_cast<QComboBox&>(WidgetOf(*form.ComboBox_IP));
  const QString host = QString::fromStdString(form.ComboBox_IP->Text());
  // Checks the premise first: if the box were wide enough for its text, the tooltip would have
  // nothing to add.
  ASSERT_GT(hosts.fontMetrics().horizontalAdvance(host), hosts.width()) << "the box no longer cuts its text";
  EXPECT_EQ(hosts.toolTip(), host);
  EXPECT_EQ(hosts.itemData(0, Qt::ToolTipRole).toString(), host);
  // The list is built when it opens; open, it is wider than the box's cut text.
  hosts.showPopup();
  EXPECT_GT(hosts.view()->minimumWidth(), hosts.fontMetrics().horizontalAdvance(host));
  // The view alone could be wide inside a narrow popup, so the popup window around it is measured
  // too.
  EXPECT_GT(hosts.view()->window()->width(), hosts.fontMetrics().horizontalAdvance(host));
  hosts.hidePopup();

  const std::string node = "0[192.0.2.21]LUMIVANE Wi-Fi DMX node, stage left truss 1MAC:02:4C:56:53:00:01:";
  form.TreeView1->AddItem(node);
  display->RedrawDirty();
  auto& tree = dynamic_cast<QTreeWidget&>(WidgetOf(*form.TreeView1));
  EXPECT_EQ(tree.topLevelItem(0)->toolTip(0), QString::fromStdString(node));

  TForm2& patch = program->Form2();
  patch.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&display->ViewOf(patch)->Widget()));
  ASSERT_FALSE(patch.ListView1->Columns().empty());
  // The caption goes to column 0 and the two texts to columns 1 and 2, which is why the last
  // tooltip checked below is that of column 2.
  patch.ListView1->AddItem({"No.512", {"512", "24"}});  // the last row of a full list
  display->RedrawDirty();
  auto& list = dynamic_cast<QTreeWidget&>(WidgetOf(*patch.ListView1));
  ASSERT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.topLevelItem(0)->toolTip(0), QStringLiteral("No.512"));
  EXPECT_EQ(list.topLevelItem(0)->toolTip(2), QStringLiteral("24"));
}

// With --service: the two firmware pages, reached through their tabs, as a service technician sees them.
class ServiceModeWindowsTest : public ProgramWindowsTest {
 protected:
  // Static, because the constructor calls it for its base class before the object exists. It names
  // one serial port in the options, while the constructor gives another to the port lister.
  static ProgramOptions Service() {
    ProgramOptions options;
    options.service_mode = true;
    options.serial_ports = {"/dev/pts/3"};
    return options;
  }
  ServiceModeWindowsTest() : ProgramWindowsTest(Service(), {"/dev/ttyUSB0"}) {}
};

// The log lines and progress values are put in by hand for the pictures; the serial port is never
// opened.
TEST_F(ServiceModeWindowsTest, ScreenshotsOfTheUsartAndIapPages) {
  TForm1& form = program->Form1();
  QWidget& main_window = display->ViewOf(form)->Widget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  form.PageControl1->UserShowPage(form.TabSheet5);
  // The page can become active because the program was started in service mode. Its controls are
  // looked at only after this has been made sure.
  ASSERT_EQ(form.PageControl1->ActivePage(), form.TabSheet5);
  form.Message->Add("串口ttyUSB0");
  form.Message->Add("初始化成功");
  form.Message->Add("->Send length:46 CMD:0x20 PID:0x8685");
  form.ProgressBarIAP->SetPosition(40);
  display->RedrawDirty();
  EXPECT_TRUE(WidgetOf(*form.SpeedButtonReadIP).isVisible());
  EXPECT_TRUE(WidgetOf(*form.ComboBoxPort).isVisible());
  Save(main_window, "gui-service-usart.png");

  // No tick runs here: showing the page sends no marker.
  form.PageControl1->UserShowPage(form.TabSheet6);
  ASSERT_EQ(form.PageControl1->ActivePage(), form.TabSheet6);
  form.ProgressBarNetIAP->SetPosition(51);
  display->RedrawDirty();
  EXPECT_TRUE(WidgetOf(*form.SpeedButton19).isVisible());
  EXPECT_TRUE(WidgetOf(*form.Memo1).isVisible());
  Save(main_window, "gui-service-iap.png");
  // The sender was never emptied in this test, so the count covers everything since the program
  // started. Showing the two pages and moving the progress bars must not add to those twelve.
  EXPECT_TRUE(udp.sent.size() == 12u);  // only the patch window's start-up
}

}  // namespace
}  // namespace lumivane::gui::testing

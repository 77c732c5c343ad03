// The user-interface thread's queue drained on Qt's main thread: posts from any thread wake Qt's loop,
// and messages wait while a user action is still running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <thread>

#include "tests/gui/demo_form.h"

namespace lumivane::gui::testing {
namespace {

TEST(EventPumpTest, AMessagePostedFromAnotherThreadRunsOnQtsThreadAndIsRedrawn) {
  DemoScreen screen;
  std::thread::id ran_on;
  std::thread poster([&screen, &ran_on] {
    screen.application.Queue().Post([&screen, &ran_on] {
      ran_on = std::this_thread::get_id();
      screen.form.log->Add("Receive from IP192.0.2.21");
    });
  });
  poster.join();
  auto& log = screen.As<QPlainTextEdit>(*screen.form.log);
  EXPECT_TRUE(QTest::qWaitFor(
      [&log] { return log.toPlainText().endsWith(QStringLiteral("Receive from IP192.0.2.21")); }));
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(EventPumpTest, MessagesWaitUntilTheUserActionRunningIsOver) {
  DemoScreen screen;
  std::vector<std::string> order;
  screen.form.bit_button->OnClick = [&] {
    screen.application.Queue().Post([&order] { order.push_back("message"); });
    // What a modal dialog inside a handler does: Qt's loop runs meanwhile.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    order.push_back("handler done");
  };
  QTest::mouseClick(&screen.WidgetOf(*screen.form.bit_button), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&order] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"handler done", "message"}));
}

TEST(EventPumpTest, AFloodOfMessagesIsRunInBatchesThatLetQtIn) {
  DemoScreen screen;
  const std::size_t total = 3 * EventPump::kMaxBatch + 5;
  std::size_t ran = 0;
  for (std::size_t i = 0; i < total; ++i) screen.application.Queue().Post([&ran] { ++ran; });
  QCoreApplication::processEvents();
  EXPECT_LE(ran, EventPump::kMaxBatch);
  EXPECT_TRUE(QTest::qWaitFor([&ran, total] { return ran == total; }));
}

TEST(EventPumpTest, TheEndOfTheProgramIsReportedOnceWhenAMessageTerminatesIt) {
  DemoScreen screen;
  screen.application.Queue().Post([&screen] { screen.application.Terminate(); });
  EXPECT_TRUE(QTest::qWaitFor([&screen] { return screen.terminated; }));
}

TEST(EventPumpTest, TheEndOfTheProgramEndsQtsEventLoop) {
  // The user closes the main window, or a message ends the program while its window is on screen (a
  // window that leaves closing to the model must not keep Qt's loop running).
  for (const bool by_window : {true, false}) {
    SCOPED_TRACE(by_window ? "window closed" : "message");
    DemoScreen screen;
    screen.also_on_terminated = [] { QCoreApplication::exit(0); };  // what the program's main does
    if (by_window) {
      QTimer::singleShot(0, &screen.Window(), [&screen] { screen.Window().close(); });
    } else {
      screen.application.Queue().Post([&screen] { screen.form.UserClose(); });
    }
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(screen.application.Terminated());
  }
}

}  // namespace
}  // namespace lumivane::gui::testing

// The program as its own main starts it; at the main window's first paint it closes that window as a
// user would (through the window's close event) and prints "closing NS" (CLOCK_MONOTONIC). The time
// from that mark to the process's end is what the user waits for after closing. Run it only inside a
// private network namespace: it broadcasts at start.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <exception>

#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/look.h"
#include "gui/qt_front_end.h"

namespace {

class CloseAtFirstPaint final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!done_ && event->type() == QEvent::Paint && widget != nullptr && widget->isWindow()) {
      done_ = true;
      QTimer::singleShot(0, widget, [widget] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("closing %lld\n", static_cast<long long>(
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        widget->close();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  CloseAtFirstPaint closer;
  qt.installEventFilter(&closer);
  lumivane::gui::ApplyDarkLook(qt);
  lumivane::gui::QtFrontEnd front_end;
  lumivane::gui::EventPump pump([] { QCoreApplication::exit(0); });
  try {
    lumivane::gui::AppWindows windows(front_end, pump);
    return windows.Terminated() ? 1 : QApplication::exec();
  } catch (const std::exception& error) {
    front_end.ShowMessageBox(error.what());
    return 1;
  }
}

// The program as its own main starts it (same runtime, windows and look), with a mark at the main
// window's first paint. Run it only inside a private network namespace: it broadcasts at start.
#include <QApplication>
#include <exception>

#include "bench/startup/first_paint_mark.h"
#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/look.h"
#include "gui/qt_front_end.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LUMIVANE"));
  lumivane::bench::FirstPaintMark mark;
  qt.installEventFilter(&mark);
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

// The program as its own main starts it (same runtime, windows and look), with a mark at the main
// window's first paint; with --close-at-first-paint it then closes the main window as a user would.
// Run it only inside a private network namespace: it broadcasts at start.
#include <QApplication>
#include <cstring>
#include <exception>

#include "bench/startup/first_paint_mark.h"
#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/look.h"
#include "gui/qt_front_end.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LUMIVANE"));
  const bool close = argc > 1 && std::strcmp(argv[1], "--close-at-first-paint") == 0;
  using Then = lumivane::bench::FirstPaintMark::Then;
  lumivane::bench::FirstPaintMark mark(close ? Then::CloseWindow : Then::ExitLoop);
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

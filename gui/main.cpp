// The program with its Qt windows: the real platform (UDP endpoint on port 6454, timer threads), both
// windows shown by Qt, and Qt's event loop running the user-interface thread's messages.
#include <QApplication>
#include <exception>

#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/look.h"
#include "gui/qt_front_end.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LUMIVANE"));
  lumivane::gui::ApplyDarkLook(qt);
  lumivane::gui::QtFrontEnd front_end;
  // Declared before the runtime: the runtime's threads post through the pump until the runtime is gone.
  // exit, not quit: quit first asks every window to close, and the windows leave closing to the model.
  lumivane::gui::EventPump pump([] { QCoreApplication::exit(0); });
  try {
    lumivane::gui::AppWindows windows(front_end, pump);
    return windows.Terminated() ? 0 : QApplication::exec();
  } catch (const std::exception& error) {
    front_end.ShowMessageBox(error.what());
    return 1;
  }
}

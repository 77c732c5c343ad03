// The program with its Qt windows: the real platform (UDP endpoint on port 6454, timer threads), both
// windows shown by Qt, and Qt's event loop running the user-interface thread's messages.
#include <QApplication>
#include <QMetaObject>
#include <exception>
#include <iostream>
#include <span>

#include "app/Unit1.h"
#include "app/command_line.h"
#include "gui/app_windows.h"
#include "gui/event_pump.h"
#include "gui/look.h"
#include "gui/qt_front_end.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  // Before any thread exists (Qt's own included): every thread then leaves the two signals to the
  // watcher below, which closes the program in order.
  platform::TerminationSignals::Block();
  QApplication qt(argc, argv);
  // Qt has taken its own options out of argv by now.
  const lumivane::ParsedCommandLine command_line = lumivane::ParseCommandLine(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (command_line.error || !command_line.arguments.empty()) {
    std::cerr << "lumivane: "
              << command_line.error.value_or("unexpected argument " + command_line.arguments.front())
              << "\nusage: lumivane " << lumivane::kOptionsUsage << std::endl;
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("LUMIVANE"));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(lumivane::gui::kDesktopFileName));
  lumivane::gui::ApplyDarkLook(qt);
  lumivane::gui::QtFrontEnd front_end;
  // Declared before the runtime: the runtime's threads post through the pump until the runtime is gone.
  // exit, not quit: quit first asks every window to close, and the windows leave closing to the model.
  lumivane::gui::EventPump pump([] { QCoreApplication::exit(0); });
  try {
    lumivane::gui::AppWindows windows(front_end, pump, lumivane::Runtime::ExecutableDir(),
                                      command_line.options);
    // SIGTERM and SIGINT close the main window as its close button does, without asking anything: a
    // save under way ends first, the timer stops, the recording and the endpoint are closed. Should a
    // dialog be open, ending the application ends its loop too. Queued, so it also works while the
    // start-up sequence still runs (it waits until the event loop does).
    vcl::TForm& main_window = windows.GetRuntime().GetProgram().Form1();
    platform::TerminationSignals termination([&pump, &main_window](int) {
      QMetaObject::invokeMethod(
          qApp, [&pump, &main_window] { pump.RunUserAction([&main_window] { main_window.UserClose(); }); },
          Qt::QueuedConnection);
    });
    return windows.Terminated() ? 0 : QApplication::exec();
  } catch (const std::exception& error) {
    front_end.ShowMessageBox(error.what());
    return 1;
  }
}

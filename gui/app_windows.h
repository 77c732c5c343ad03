// The program on the real platform with its windows on screen: the runtime (endpoint, timer threads,
// start-up sequence), its queue run by the event pump, and the views of both forms with the main window
// shown. The program's main builds it, and so does the test that drives the program through Qt.
#pragma once

#include <filesystem>
#include <memory>

#include "app/runtime.h"
#include "gui/display.h"
#include "gui/event_pump.h"
#include "gui/font_warm_up.h"
#include "gui/qt_front_end.h"

namespace lumivane::gui {

// The window's icon in the data folder, and the name of the desktop entry (without .desktop).
inline constexpr const char* kWindowIconFile = "lumivane.png";
inline constexpr const char* kDesktopFileName = "com.korvelan.lumivane";

class AppWindows {
 public:
  // Both the front end and the pump must outlive this: the runtime's threads post through the pump
  // until the runtime is gone. The start-up sequence may already end the application (see Terminated).
  AppWindows(QtFrontEnd& front_end, EventPump& pump,
             std::filesystem::path executable_dir = Runtime::ExecutableDir(), ProgramOptions options = {});
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  Runtime& GetRuntime() { return runtime_; }
  Display& GetDisplay() { return *display_; }
  bool Terminated() { return runtime_.Application().Terminated(); }

 private:
  // Shows a window, building its views the first time.
  void Show(vcl::TForm& form);

  QtFrontEnd& front_end_;
  // First, so that the fonts are listed while the runtime starts and the views are built.
  FontWarmUp font_warm_up_;
  Runtime runtime_;
  std::unique_ptr<Display> display_;  // goes before the runtime whose forms it shows
};

}  // namespace lumivane::gui

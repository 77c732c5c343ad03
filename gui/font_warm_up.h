// Lists the system's fonts on a thread of its own while the windows are being built.
#pragma once

#include <thread>

namespace lumivane::gui {

// The first text a window measures or draws makes Qt read the system's font configuration (XML files
// and font caches) and list every installed font: several milliseconds on the user-interface thread,
// which until then starts the program and builds the controls without needing a font. Qt's font
// database locks itself, so this thread fills it meanwhile; a window that needs a font before the
// thread is done waits for what it would have read itself. Construct it once the application object
// exists, and end it before the application object goes: the destructor waits for the thread.
class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp() = default;
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

 private:
  std::jthread reader_;
};

}  // namespace lumivane::gui

// The program's two windows on Qt's screen, built on fakes (a sender that records and sends nothing,
// timers fired by hand, a serial port never opened), with the message boxes it raised collected: the
// fixture the window tests share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/program.h"
#include "gui/display.h"
#include "gui/event_pump.h"
#include "gui/qt_front_end.h"
#include "platform/clock.h"
#include "platform/datagram_sender.h"
#include "platform/host_interfaces.h"
#include "platform/manual_timer_service.h"

class QWidget;

namespace lumivane::gui::testing {

class RecordingSender final : public platform::DatagramSender {
 public:
  void SendTo(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> bytes) override;
  struct Sent {
    std::string host;
    std::uint16_t port;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Sent> sent;
};

// Mixed into a gtest fixture. The program runs with `exe_dir` as the executable's folder, removed at the
// end; the main window is shown.
class OnScreenProgram {
 protected:
  OnScreenProgram(std::filesystem::path exe_dir, ProgramOptions options, std::vector<std::string> ports);
  ~OnScreenProgram();
  OnScreenProgram(const OnScreenProgram&) = delete;
  OnScreenProgram& operator=(const OnScreenProgram&) = delete;

  // Ends the program and takes its windows off the screen; the destructor does it too. Message boxes they
  // raise on the way are in `boxes` after it.
  void CloseProgram();

  QWidget& WidgetOf(const vcl::TControl& control);
  QWidget& WindowOf(vcl::TForm& form);
  // Into the folder named by LUMIVANE_SCREENSHOT_DIR; nothing without it.
  static void Save(QWidget& window, const std::string& name);

  std::filesystem::path exe_dir;
  std::vector<std::string> boxes;  // the text of each message box, in order
  QtFrontEnd front_end;
  EventPump pump;  // outlives the application it is attached to
  vcl::TApplication application;
  RecordingSender udp;
  platform::ManualTimerService timers;
  platform::SteadyClock clock;
  platform::FixedInterfaceLister interfaces;
  platform::FixedSerialPortLister serial_ports;
  platform::TermiosSerialPort serial_port;  // never opened
  std::unique_ptr<Program> program;
  std::unique_ptr<Display> display;
};

}  // namespace lumivane::gui::testing

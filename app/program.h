// Program start: the main window (its creation runs the start-up sequence), then the RDM patch window,
// hidden; the UDP endpoint's data-received event; the main window's destruction at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "app/command_line.h"
#include "platform/clock.h"
#include "platform/host_interfaces.h"
#include "platform/serial_port.h"
#include "platform/serial_ports.h"
#include "platform/timer_service.h"
#include "platform/udp_endpoint.h"
#include "vcl/forms.h"

namespace lumivane {

class TForm1;
class TForm2;
class TFormNode;
class TFormRdmInfo;

// Everything the windows get from outside: tests pass fakes, the runtime passes the real services.
struct SystemServices {
  vcl::TApplication& application;
  platform::DatagramSender& udp;
  platform::TimerService& timers;
  platform::Clock& clock;
  platform::InterfaceLister& interfaces;
  platform::SerialPortLister& serial_ports;
  platform::SerialPort& serial_port;  // the one port the serial link drives
  std::filesystem::path data_dir;     // the pictures and language files: platform/program_folders.h
  ProgramOptions options;
  // Runs the data-received event for each datagram received and not handled yet; what Read needs in the
  // middle of its sequence. Empty where datagrams come only through Program::DataReceived.
  std::function<void()> handle_received_datagrams = {};
  // Where config.cfg lies; empty: in data_dir.
  std::filesystem::path settings_dir = {};
};

// The queue slots of the two periodic messages: at most one tick and one datagram drain wait at a time.
inline constexpr std::size_t kTickSlot = 0;
inline constexpr std::size_t kDatagramSlot = 1;

class Program {
 public:
  explicit Program(const SystemServices& services);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  TForm1& Form1() { return *form1_; }
  TForm2& Form2() { return *form2_; }
  TFormNode& NodeDetails() { return *node_details_; }
  TFormRdmInfo& RdmBrowser() { return *rdm_browser_; }

  // One received datagram, as the UDP component hands it over (on the user-interface thread).
  void DataReceived(std::span<const std::uint8_t> datagram, std::string_view from_ip);

 private:
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TFormNode> node_details_;
  std::unique_ptr<TFormRdmInfo> rdm_browser_;
};

}  // namespace lumivane

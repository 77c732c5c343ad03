// The program on the real timer and clock with its DMX page shown, for the benchmarks of the ArtDmx
// stream's timing: no socket and no windows; every ArtDmx goes to a sender that stamps it.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/datagram_sender.h"
#include "platform/host_interfaces.h"
#include "platform/prompt_wake_ups.h"
#include "platform/serial_port.h"
#include "platform/serial_ports.h"
#include "platform/thread_timer_service.h"
#include "vcl/forms.h"

namespace lumivane::bench {

// Stamps each ArtDmx as it is handed over (OpCode 0x5000, low byte first at offset 8).
class StampingSender final : public platform::DatagramSender {
 public:
  void SendTo(const std::string& /*host*/, std::uint16_t /*port*/,
              std::span<const std::uint8_t> bytes) override {
    constexpr std::size_t kOpCodeLo = 8;
    constexpr std::uint8_t kOpDmxHi = 0x50;
    if (bytes.size() > kOpCodeLo + 1 && bytes[kOpCodeLo + 1] == kOpDmxHi) {
      dmx.push_back(std::chrono::steady_clock::now());
    }
  }
  std::vector<std::chrono::steady_clock::time_point> dmx;
};

// Made on the thread that then runs the application's messages: it asks for that thread what the
// program's runtime asks for its user-interface thread. The program's folder is a fresh temporary one,
// removed with it. Members are destroyed program first.
struct DmxPageProgram {
  explicit DmxPageProgram(const std::string& folder_prefix)
      : exe_dir(std::filesystem::temp_directory_path() / (folder_prefix + std::to_string(::getpid()))) {
    std::filesystem::create_directories(exe_dir);
    platform::AskForPromptWakeUps();
    program = std::make_unique<lumivane::Program>(lumivane::SystemServices{
        application, sender, timers, clock, interfaces, serial_ports, serial_port, exe_dir, {}});
    Form1().PageControl1->UserShowPage(Form1().TabSheet3);
  }
  ~DmxPageProgram() {
    program.reset();
    std::error_code ignored;
    std::filesystem::remove_all(exe_dir, ignored);
  }
  DmxPageProgram(const DmxPageProgram&) = delete;
  DmxPageProgram& operator=(const DmxPageProgram&) = delete;

  lumivane::TForm1& Form1() { return program->Form1(); }

  vcl::RecordingFrontEnd front_end;
  vcl::TApplication application{front_end};
  StampingSender sender;
  std::filesystem::path exe_dir;
  platform::SteadyClock clock;
  platform::ThreadTimerService timers;
  platform::FixedInterfaceLister interfaces{
      std::vector<platform::InterfaceAddress>{{"192.168.1.10", "255.255.255.0"}}};
  platform::FixedSerialPortLister serial_ports;
  platform::TermiosSerialPort serial_port;     // never opened
  std::unique_ptr<lumivane::Program> program;  // reset to end it: no ArtDmx after that
};

}  // namespace lumivane::bench

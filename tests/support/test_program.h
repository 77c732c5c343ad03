// A fresh program on fakes: recording front end, fake endpoint, manual timer, virtual clock, a fixed
// interface list and a temporary executable folder. Every test gets its own.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/host_interfaces.h"
#include "platform/manual_timer_service.h"
#include "platform/serial_ports.h"
#include "rdm/Unit2.h"
#include "tests/support/fake_endpoint.h"
#include "tests/support/fake_serial_port.h"
#include "vcl/forms.h"

namespace lumivane::testing {

// A temporary folder that is removed with its contents at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct TestProgramOptions {
  std::optional<std::vector<platform::InterfaceAddress>> interfaces =
      std::vector<platform::InterfaceAddress>{{"192.168.1.10", "255.255.255.0"}};
  // Files laid into the executable folder before start (config.cfg, language files).
  std::vector<std::pair<std::string, std::string>> files;
  // Files laid into the working folder before start (the show file, say).
  std::vector<std::pair<std::string, std::string>> work_files;
  // Start in a working folder holding the three pictures (otherwise: a folder without them).
  bool with_pictures = true;
  // What the system's serial-port listing answers.
  std::vector<std::string> serial_ports;
  // The command-line options the program starts with.
  ProgramOptions program;
  // The 40 ms timer follows the virtual clock: moving the clock (a handler's wait included) fires the
  // ticks it passes, which are posted to the queue as the timer thread would. Otherwise Tick() fires them.
  bool ticks_follow_clock = false;
  // The screen's free area the front end reports (otherwise the whole 1920 x 1080 screen).
  std::optional<vcl::TWorkArea> work_area;
  // Start in this folder, as it is, instead of a fresh one.
  std::optional<std::filesystem::path> work_dir;
  // Keep config.cfg here instead of beside the data (the executable folder), as an installed program does.
  std::optional<std::filesystem::path> settings_dir;
};

class TestProgram {
 public:
  explicit TestProgram(const TestProgramOptions& options = {});
  ~TestProgram();

  TForm1& Form1() { return program_->Form1(); }
  TForm2& Form2() { return program_->Form2(); }
  FakeEndpoint& Endpoint() { return endpoint_; }
  FakeSerialPort& SerialPort() { return serial_port_; }
  // What the windows sent while they were created (the patch window's twelve ArtDmx), kept apart from
  // the endpoint so that each test checks its own packets and the start-up's are checked once, by the
  // start-up tests.
  const std::vector<FakeEndpoint::Sent>& StartUpSends() const { return start_up_sends_; }
  platform::VirtualClock& Clock() { return clock_; }
  platform::ManualTimerService& Timers() { return timers_; }
  vcl::RecordingFrontEnd& FrontEnd() { return front_end_; }
  vcl::TApplication& Application() { return application_; }
  const TempDir& ExeDir() const { return exe_dir_; }
  // The current folder while the program runs: the show file and the recording lie here.
  const TempDir& WorkDir() const { return work_dir_; }

  // A datagram from a node, through the UDP component's data-received event.
  void Receive(std::span<const std::uint8_t> datagram, const std::string& from_ip);
  // A datagram that arrives while a handler runs: it waits, as in the endpoint's queue, until the program
  // asks for the datagrams received (a Read does) or DeliverQueued runs it after the handler.
  void ReceiveLater(std::span<const std::uint8_t> datagram, const std::string& from_ip);
  void DeliverQueued();
  // One tick of the 40 ms timer, as the timer thread would post it, run on the user-interface thread.
  void Tick();
  // The log's lines, and those added since the last call.
  std::vector<std::string> Log() const;
  std::vector<std::string> NewLog();
  // Messages shown by the application (error boxes) since the last call.
  std::vector<std::string> TakeErrors();

 private:
  TempDir exe_dir_;
  TempDir work_dir_;
  std::filesystem::path previous_cwd_;
  vcl::RecordingFrontEnd front_end_;
  vcl::TApplication application_;
  platform::VirtualClock clock_;
  platform::ManualTimerService timers_;
  platform::FixedInterfaceLister interfaces_;
  platform::FixedSerialPortLister serial_ports_;
  FakeSerialPort serial_port_;
  FakeEndpoint endpoint_;
  std::unique_ptr<Program> program_;
  std::vector<FakeEndpoint::Sent> start_up_sends_;
  std::deque<std::pair<std::vector<std::uint8_t>, std::string>> queued_;
  std::uint64_t log_seen_ = 0;  // counted as the log's Added()
  std::uint64_t log_clears_seen_ = 0;
};

// Replaces the edit's whole text key by key, as a user does after selecting all of it: each key goes
// through the edit's key filter and change handler.
void TypeOver(vcl::TEdit& edit, const std::string& text);

// A minimal valid Windows bitmap (2 x 2 pixels, 24 bits), for the pictures.
std::string TinyBitmap();

}  // namespace lumivane::testing

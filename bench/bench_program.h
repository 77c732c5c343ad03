// A whole program for the benchmarks, on fakes: no socket, no timer thread, a virtual clock, one
// interface 192.168.1.10/24, a temporary executable folder. Datagrams go to a sender that drops them.
#pragma once

#include <unistd.h>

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
#include "platform/manual_timer_service.h"
#include "vcl/forms.h"

namespace lumivane::bench {

// Keeps only the size of the last datagram, so that the send cannot be optimised away.
class DroppingSender final : public platform::DatagramSender {
 public:
  void SendTo(const std::string& /*host*/, std::uint16_t /*port*/,
              std::span<const std::uint8_t> bytes) override {
    last_size_ = bytes.size();
    ++count_;
  }
  std::size_t LastSize() const { return last_size_; }
  std::size_t Count() const { return count_; }

 private:
  std::size_t last_size_ = 0;
  std::size_t count_ = 0;
};

class BenchProgram {
 public:
  BenchProgram()
      : exe_dir_(std::filesystem::temp_directory_path() / ("lumivane-bench-" + std::to_string(::getpid()))),
        application_(front_end_),
        interfaces_(std::vector<platform::InterfaceAddress>{{"192.168.1.10", "255.255.255.0"}}) {
    std::filesystem::create_directories(exe_dir_);
    program_ = std::make_unique<Program>(SystemServices{
        application_, sender_, timers_, clock_, interfaces_, serial_ports_, serial_port_, exe_dir_, {}});
  }
  ~BenchProgram() {
    program_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(exe_dir_, ignored);
  }
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  TForm1& Form1() { return program_->Form1(); }
  TForm2& Form2() { return program_->Form2(); }
  DroppingSender& Sender() { return sender_; }

 private:
  std::filesystem::path exe_dir_;
  vcl::RecordingFrontEnd front_end_;  // the missing pictures of the start-up land here, unseen
  vcl::TApplication application_;
  platform::VirtualClock clock_;
  platform::ManualTimerService timers_;
  platform::FixedInterfaceLister interfaces_;
  platform::FixedSerialPortLister serial_ports_;
  platform::TermiosSerialPort serial_port_;  // never opened
  DroppingSender sender_;
  std::unique_ptr<Program> program_;
};

}  // namespace lumivane::bench

// The program on the real platform: steady clock, timer threads, the UDP endpoint on port 6454 and the
// system's interface list, with received datagrams and ticks posted to the user-interface thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "app/datagram_delivery.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/host_interfaces.h"
#include "platform/serial_port.h"
#include "platform/serial_ports.h"
#include "platform/thread_timer_service.h"
#include "platform/udp_endpoint.h"
#include "vcl/forms.h"

namespace lumivane {

class Runtime {
 public:
  // Opens the endpoint, then creates the windows (the start-up sequence runs here). The data and settings
  // folders are decided from executable_dir (platform/program_folders.h): the folder of the running
  // program unless a caller (a test running the windows from another folder) names one.
  // on_post is called after every message posted to the user-interface thread (from any thread): a
  // front end's event loop wakes up with it. It is in place before any thread can post.
  explicit Runtime(vcl::FrontEnd& front_end, std::function<void()> on_post = {},
                   std::filesystem::path executable_dir = ExecutableDir(), ProgramOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  vcl::TApplication& Application() { return application_; }
  Program& GetProgram() { return *program_; }

  // Runs one posted message (a tick, a received datagram, anything a front end posted), waiting up to
  // timeout for one; true when one ran.
  bool RunOne(std::chrono::nanoseconds timeout) { return application_.RunOne(timeout); }

  // What the endpoint counted, and the datagrams handed to the windows: for measuring a flood.
  const platform::UdpEndpoint& Endpoint() const { return *endpoint_; }
  std::uint64_t DatagramsDelivered() const { return delivery_.Delivered(); }

  // The directory of the running executable.
  static std::filesystem::path ExecutableDir();

 private:
  void DeliverReceivedDatagrams();
  // Names the programs that held the Art-Net port before this one, and what that means, in the log.
  void ReportPortHolders();

  vcl::TApplication application_;
  DatagramDelivery delivery_;
  platform::SteadyClock clock_;
  platform::ThreadTimerService timers_;
  platform::SystemInterfaceLister interfaces_;
  platform::SystemSerialPortLister serial_ports_;
  platform::TermiosSerialPort serial_port_;
  std::unique_ptr<platform::UdpEndpoint> endpoint_;
  std::unique_ptr<Program> program_;
};

}  // namespace lumivane

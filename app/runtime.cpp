#include "app/runtime.h"

#include <unistd.h>

#include <array>
#include <system_error>

#include "app/Unit1.h"
#include "platform/program_folders.h"

namespace lumivane {

namespace {
// Datagrams waiting for the user-interface thread; beyond this they are dropped and counted.
constexpr std::size_t kDatagramQueueCapacity = 4096;
}  // namespace

Runtime::Runtime(vcl::FrontEnd& front_end, std::function<void()> on_post,
                 std::filesystem::path executable_dir, ProgramOptions options)
    : application_(front_end),
      delivery_(application_.Queue(), [this](std::span<const std::uint8_t> datagram, std::string_view from) {
        if (program_) program_->DataReceived(datagram, from);
      }) {
  application_.Queue().SetOnPost(std::move(on_post));
  endpoint_ = std::make_unique<platform::UdpEndpoint>(artnet::kPort, kDatagramQueueCapacity,
                                                      [this] { delivery_.Arrived(); });
  delivery_.SetSource(*endpoint_);
  const platform::ProgramFolders folders = platform::DecideProgramFolders(executable_dir);
  program_ = std::make_unique<Program>(SystemServices{
      application_, *endpoint_, timers_, clock_, interfaces_, serial_ports_, serial_port_, folders.data,
      std::move(options), [this] { DeliverReceivedDatagrams(); }, folders.settings});
  // Not an error (the tool still sends, and hears broadcasts where the other socket lets it), but a user
  // who sees replies missing should know why.
  if (endpoint_->PortWasHeld()) program_->Form1().Message->Add(std::string(kPortHeldLogLine));
}

Runtime::~Runtime() {
  // Windows first (their destruction stops the tick), then the endpoint's thread.
  program_.reset();
  endpoint_.reset();
}

void Runtime::DeliverReceivedDatagrams() {
  // Bounded by what the queue can hold, so a flood arriving meanwhile cannot keep the caller here. Each
  // datagram's handling fails on its own, as it does from the queue, and the caller's sequence goes on.
  platform::Datagram datagram;
  for (std::size_t n = 0; n < kDatagramQueueCapacity && program_ && endpoint_->TakeDatagram(datagram); ++n) {
    const std::string from = platform::DottedQuad(datagram.from_address);
    application_.Guard([&] {
      program_->DataReceived(std::span<const std::uint8_t>(datagram.bytes).first(datagram.size), from);
    });
  }
}

std::filesystem::path Runtime::ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

}  // namespace lumivane

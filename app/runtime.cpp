#include "app/runtime.h"

#include <unistd.h>

#include <array>
#include <set>
#include <system_error>
#include <vector>

#include "app/Unit1.h"
#include "app/port_sharing.h"
#include "platform/port_holders.h"
#include "platform/program_folders.h"
#include "platform/prompt_wake_ups.h"

namespace lumivane {

namespace {
// Datagrams waiting for the user-interface thread; beyond this they are dropped and counted. Enough for
// a recording of 300,000 ArtDmx a second to outlast some 50 ms in which that thread does not run (a
// loaded machine, a write the file system holds back), where the socket's own buffer holds about
// 6,500 of them. At most 25 MB, taken only as a flood first fills the queue.
constexpr std::size_t kDatagramQueueCapacity = 16384;
}  // namespace

Runtime::Runtime(vcl::FrontEnd& front_end, std::function<void()> on_post,
                 std::filesystem::path executable_dir, ProgramOptions options)
    : application_(front_end),
      delivery_(application_.Queue(), [this](std::span<const std::uint8_t> datagram, std::string_view from) {
        if (program_) program_->DataReceived(datagram, from);
      }) {
  application_.Queue().SetOnPost(std::move(on_post));
  // This is the user-interface thread, which sends the DMX page's frames at their deadlines: it should
  // get the processor soon after it wakes, on a busy machine too. Best effort.
  platform::AskForPromptWakeUps();
  endpoint_ = std::make_unique<platform::UdpEndpoint>(artnet::kPort, kDatagramQueueCapacity,
                                                      [this] { delivery_.Arrived(); });
  delivery_.SetSource(*endpoint_);
  const platform::ProgramFolders folders = platform::DecideProgramFolders(executable_dir);
  program_ = std::make_unique<Program>(SystemServices{
      application_, *endpoint_, timers_, clock_, interfaces_, serial_ports_, serial_port_, folders.data,
      std::move(options), [this] { DeliverReceivedDatagrams(); }, folders.settings});
  // Not an error (the tool still sends, and hears broadcasts where the other socket lets it), but a user
  // who sees replies missing, here or in the other program, should know why.
  if (endpoint_->PortWasHeld()) ReportPortHolders();
}

Runtime::~Runtime() {
  // Windows first (their destruction stops the tick), then the endpoint's thread.
  program_.reset();
  endpoint_.reset();
}

void Runtime::ReportPortHolders() {
  std::set<std::uint32_t> own_addresses;
  for (const platform::InterfaceAddress& entry :
       interfaces_.List().value_or(std::vector<platform::InterfaceAddress>{})) {
    if (const auto address = platform::ParseDottedQuad(entry.address)) own_addresses.insert(*address);
  }
  // Sockets on other local addresses (a node simulator on 127.0.0.2) take nothing meant for this one.
  std::vector<platform::PortHolder> holders;
  for (platform::PortHolder& h : platform::FindPortHolders(artnet::kPort, static_cast<int>(::getpid()))) {
    if (h.local_address == 0 || own_addresses.contains(h.local_address)) holders.push_back(std::move(h));
  }
  TForm1& form = program_->Form1();
  form.Message->Add(PortHeldLogLine(holders, endpoint_->IsBound(), form.Texts));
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

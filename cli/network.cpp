/*
 * Picks the interface a command works on and joins the UDP endpoint to it. The endpoint's callback
 * sets a flag that the wait function sleeps on, so a command alternates between waiting and taking
 * datagrams. Taking filters by the interface's network, and sending goes to the Art-Net port.
 */
#include "cli/network.h"

#include "artnet/artnet_protocol.h"
#include "platform/dotted_quad.h"
#include "platform/udp_endpoint.h"

namespace lumivane::cli {

namespace {
constexpr std::uint32_t kLoopbackNet = 0x7F000000;
constexpr std::uint32_t kLoopbackMask = 0xFF000000;
// Datagrams the endpoint keeps for the command: a poll of hundreds of nodes answers in a burst.
constexpr std::size_t kQueueCapacity = 8192;
}  // namespace

class EndpointHolder {
 public:
  explicit EndpointHolder(std::function<void()> on_datagram)
      : endpoint(artnet::kPort, kQueueCapacity, std::move(on_datagram)) {}
  platform::UdpEndpoint endpoint;
};

// The first match in list order wins. An address asked for matches even when its interface is down
// or loopback; those tests apply only to the automatic choice. Entries whose address or mask does
// not parse are skipped.
std::variant<ChosenInterface, std::string> ChooseInterface(
    std::optional<std::uint32_t> wanted, const std::vector<platform::InterfaceAddress>& list) {
  for (const platform::InterfaceAddress& entry : list) {
    const auto address = platform::ParseDottedQuad(entry.address);
    const auto mask = platform::ParseDottedQuad(entry.mask);
    if (!address || !mask) continue;
    if (wanted ? *address == *wanted : entry.running && (*address & kLoopbackMask) != kLoopbackNet) {
      return ChosenInterface{*address, *mask};
    }
  }
  if (wanted) return "no interface has the address " + platform::DottedQuad(*wanted);
  return std::string("no interface is up apart from loopback (--interface chooses one)");
}

void Network::Send(std::uint32_t to, std::span<const std::uint8_t> bytes) {
  sender.SendTo(platform::DottedQuad(to), artnet::kPort, bytes);
}

bool Network::Take(platform::Datagram& out) {
  while (source.TakeDatagram(out)) {
    if (interface.Holds(out.from_address)) return true;
  }
  return false;
}

RealNetwork::RealNetwork(ChosenInterface interface)
    : wake_(std::make_unique<Wake>()), clock_(std::make_unique<platform::SteadyClock>()) {
  // The callbacks hold raw pointers, so wake_ and clock_ are declared before endpoint_ and
  // network_ and are destroyed after them.
  Wake* wake = wake_.get();
  endpoint_ = std::make_unique<EndpointHolder>([wake] {
    {
      // Setting the flag under the mutex keeps a datagram from slipping in between the waiter's
      // check and its sleep.
      const std::lock_guard lock(wake->mutex);
      wake->pending = true;
    }
    wake->arrived.notify_one();
  });
  const platform::Clock* clock = clock_.get();
  network_ = std::make_unique<Network>(Network{interface, endpoint_->endpoint, endpoint_->endpoint, *clock_,
                                               [wake, clock](std::chrono::nanoseconds deadline) {
                                                 std::unique_lock lock(wake->mutex);
                                                 const auto left = deadline - clock->Now();
                                                 if (left > std::chrono::nanoseconds::zero()) {
                                                   wake->arrived.wait_for(lock, left,
                                                                          [wake] { return wake->pending; });
                                                 }
                                                 // One flag stands for any number of datagrams, so
                                                 // take until false after each wait.
                                                 wake->pending = false;
                                               }});
}

// Defined here because unique_ptr needs EndpointHolder complete to delete it.
RealNetwork::~RealNetwork() = default;

bool RealNetwork::IsBound() const { return endpoint_->endpoint.IsBound(); }

bool RealNetwork::PortWasHeld() const { return endpoint_->endpoint.PortWasHeld(); }

}  // namespace lumivane::cli

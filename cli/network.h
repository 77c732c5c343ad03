// What a command talks through: the chosen interface, a sender, the datagrams received from that
// interface only, and a clock with a wait that ends early when a datagram comes. The real one is the UDP
// endpoint on port 6454; tests give the fake endpoint and the virtual clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/datagram_sender.h"
#include "platform/datagram_source.h"
#include "platform/host_interfaces.h"

namespace lumivane::cli {

struct ChosenInterface {
  std::uint32_t address = 0;  // host order
  std::uint32_t mask = 0;
  std::uint32_t Broadcast() const { return address | ~mask; }
  bool Holds(std::uint32_t other) const { return (other & mask) == (address & mask); }
};

// The interface with the address asked for, or the first one that is up and not loopback; the error
// line when there is none.
std::variant<ChosenInterface, std::string> ChooseInterface(
    std::optional<std::uint32_t> wanted, const std::vector<platform::InterfaceAddress>& list);

struct Network {
  ChosenInterface interface;
  platform::DatagramSender& sender;
  platform::DatagramSource& source;
  const platform::Clock& clock;
  // Returns at the deadline or earlier, when a datagram may have come.
  std::function<void(std::chrono::nanoseconds)> wait_until;

  void Send(std::uint32_t to, std::span<const std::uint8_t> bytes);
  // The next datagram from a sender inside the interface's network; others are dropped.
  bool Take(platform::Datagram& out);
};

// The UDP endpoint on port 6454 with the real clock, and the wake-up that ends a wait when a datagram
// is queued.
class RealNetwork {
 public:
  explicit RealNetwork(ChosenInterface interface);
  ~RealNetwork();
  RealNetwork(const RealNetwork&) = delete;
  RealNetwork& operator=(const RealNetwork&) = delete;

  Network& Get() { return *network_; }
  bool IsBound() const;
  bool PortWasHeld() const;

 private:
  struct Wake {
    std::mutex mutex;
    std::condition_variable arrived;
    bool pending = false;
  };
  std::unique_ptr<Wake> wake_;
  std::unique_ptr<platform::SteadyClock> clock_;
  std::unique_ptr<class EndpointHolder> endpoint_;
  std::unique_ptr<Network> network_;
};

}  // namespace lumivane::cli

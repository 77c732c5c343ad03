// The simulator's own small UDP socket: bound to one address and port, non-blocking.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "nodesim/ipv4_address.h"
#include "nodesim/unique_fd.h"

namespace nodesim {

class UdpSocket {
 public:
  // Bound with SO_REUSEADDR, so that it sits beside a controller's 0.0.0.0 socket on the same port,
  // and allowed to send to broadcast addresses. On failure `error` tells why.
  static std::optional<UdpSocket> Bind(Ipv4Address address, std::uint16_t port, std::string& error);

  int Fd() const { return fd_.Get(); }
  Ipv4Address Address() const { return address_; }

  // One waiting datagram into `buffer` (cut to its size); nullopt when none waits.
  struct Datagram {
    std::size_t size;
    Ipv4Address from;
    std::uint16_t from_port;
  };
  std::optional<Datagram> Receive(std::span<std::uint8_t> buffer);

  // Empty on success, else the reason.
  std::string SendTo(std::span<const std::uint8_t> bytes, Ipv4Address to, std::uint16_t port);

 private:
  UdpSocket(UniqueFd fd, Ipv4Address address) : fd_(std::move(fd)), address_(address) {}

  UniqueFd fd_;
  Ipv4Address address_;
};

}  // namespace nodesim

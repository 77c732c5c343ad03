/*
 * Wraps IPv4 datagram sockets for a caller that polls. Bind creates and configures a descriptor
 * and hands it over only once every step has succeeded; Receive and SendTo then work on it without
 * waiting. Addresses and ports are in host byte order at this interface and are swapped only where
 * they meet a sockaddr_in. Failures come back as text or nullopt.
 */
#include "nodesim/udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace nodesim {
namespace {

sockaddr_in SocketAddress(Ipv4Address address, std::uint16_t port) {
  sockaddr_in socket_address{};
  socket_address.sin_family = AF_INET;
  socket_address.sin_port = htons(port);
  socket_address.sin_addr.s_addr = htonl(address.Value());
  return socket_address;
}

std::string ErrorText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::optional<UdpSocket> UdpSocket::Bind(Ipv4Address address, std::uint16_t port, std::string& error) {
  UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) {
    error = ErrorText("socket");
    return std::nullopt;
  }
  const int on = 1;
  // Both options are set before bind, because SO_REUSEADDR has its effect on the address check
  // made there.
  if (::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::setsockopt(fd.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    error = ErrorText("setsockopt");
    return std::nullopt;
  }
  const sockaddr_in local = SocketAddress(address, port);
  if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    error = ErrorText("bind");
    return std::nullopt;
  }
  return UdpSocket(std::move(fd), address);
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive(std::span<std::uint8_t> buffer) {
  sockaddr_in from{};
  socklen_t from_size = sizeof from;
  while (true) {
    const ssize_t received = ::recvfrom(fd_.Get(), buffer.data(), buffer.size(), 0,
                                        reinterpret_cast<sockaddr*>(&from), &from_size);
    // Zero is a valid result, a datagram with no payload, and not an end of stream as on TCP. A
    // datagram longer than the buffer reports the cut size, so the caller cannot tell that bytes
    // were lost.
    if (received >= 0) {
      return Datagram{static_cast<std::size_t>(received), Ipv4Address(ntohl(from.sin_addr.s_addr)),
                      ntohs(from.sin_port)};
    }
    // An ICMP error left by an earlier send shows up here; it says nothing about waiting datagrams.
    if (errno == EINTR || errno == ECONNREFUSED) continue;
    // EAGAIN, the usual end of a drain, and any other error look the same to the caller.
    return std::nullopt;
  }
}

std::string UdpSocket::SendTo(std::span<const std::uint8_t> bytes, Ipv4Address to, std::uint16_t port) {
  const sockaddr_in destination = SocketAddress(to, port);
  const ssize_t sent = ::sendto(fd_.Get(), bytes.data(), bytes.size(), 0,
                                reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  // A datagram goes out whole or not at all, so there is no partial count to handle.
  if (sent < 0) return ErrorText("sendto");
  return {};
}

}  // namespace nodesim

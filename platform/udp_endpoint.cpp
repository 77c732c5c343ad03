#include "platform/udp_endpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/host_interfaces.h"
#include "platform/host_lookup.h"

namespace platform {

namespace {

constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
// A flood must not keep the receive thread from seeing the stop request for long.
constexpr int kMaxBatchesPerWakeup = 4;

void EnableOption(int fd, int name) {
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, name, &on, sizeof on);
}

void RequestReceiveBuffer(int fd) {
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
  int granted = 0;
  socklen_t length = sizeof granted;
  // The kernel caps SO_RCVBUF at net.core.rmem_max (and reports double what it keeps); a privileged
  // process may go past the cap, anyone else keeps what was granted.
  if (::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &granted, &length) == 0 && granted < kReceiveBufferBytes) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
  }
}

bool ProbeBinds(std::uint32_t host_order_address, std::uint16_t port) {
  // No address reuse on the probe: its bind fails wherever another socket already takes datagrams for
  // that address and port (bound to it, or to every address).
  const UniqueFd probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!probe.IsValid()) return true;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(host_order_address);
  local.sin_port = htons(port);
  return ::bind(probe.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ||
         errno != EADDRINUSE;
}

}  // namespace

// Read with one call: one system call for a burst. Made once, when the receive thread starts.
struct UdpEndpoint::ReceiveBatch {
  static constexpr std::size_t kDatagrams = 64;
  std::array<std::array<std::uint8_t, kMaxDatagramBytes>, kDatagrams> buffers{};
  std::array<sockaddr_in, kDatagrams> from{};
  std::array<iovec, kDatagrams> data{};
  // Room for the kernel's drop counter that comes with each datagram.
  struct alignas(cmsghdr) Control {
    std::array<char, CMSG_SPACE(sizeof(std::uint32_t))> bytes;
  };
  std::array<Control, kDatagrams> control{};
  std::array<mmsghdr, kDatagrams> messages{};
  std::array<DatagramQueue::Arrival, kDatagrams> arrivals{};
};

bool PortHeldForAnyAddress(std::uint16_t port, const std::vector<std::uint32_t>& local_addresses) {
  // Each of this computer's own addresses is asked separately: a socket bound to some other local
  // address (a node simulator on 127.0.0.2) takes nothing sent to these.
  for (const std::uint32_t address : local_addresses) {
    if (!ProbeBinds(address, port)) return true;
  }
  return false;
}

UdpEndpoint::UdpEndpoint(std::uint16_t port, std::size_t queue_capacity, std::function<void()> on_datagram)
    : queue_(queue_capacity), on_datagram_(std::move(on_datagram)) {
  if (port != 0) port_held_ = PortHeldForAnyAddress(port, LocalAddresses());
  socket_.Reset(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket_.IsValid()) return;
  // Address reuse alone: beside a program that holds the port with SO_REUSEPORT the kernel would share
  // out unicast replies between the two sockets, so this one does not join such a group.
  EnableOption(socket_.Get(), SO_REUSEADDR);
  EnableOption(socket_.Get(), SO_BROADCAST);
  EnableOption(socket_.Get(), SO_RXQ_OVFL);
  RequestReceiveBuffer(socket_.Get());

  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  if (::bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return;
  socklen_t length = sizeof local;
  if (::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) return;

  std::array<int, 2> pipe_fds{-1, -1};
  if (::pipe2(pipe_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  wake_read_.Reset(pipe_fds[0]);
  wake_write_.Reset(pipe_fds[1]);

  bound_ = true;
  local_port_ = ntohs(local.sin_port);
  receiver_ = std::thread([this] { ReceiveLoop(); });
}

UdpEndpoint::~UdpEndpoint() {
  if (receiver_.joinable()) {
    const char stop = 1;
    while (::write(wake_write_.Get(), &stop, 1) < 0 && errno == EINTR) {
    }
    receiver_.join();
  }
}

void UdpEndpoint::SendTo(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> bytes) {
  // Only callers that ask hear of a refused datagram.
  static_cast<void>(SendToReporting(host, port, bytes));
}

std::error_code UdpEndpoint::SendToReporting(const std::string& host, std::uint16_t port,
                                             std::span<const std::uint8_t> bytes) {
  const std::uint32_t address = ResolveIpv4(host);
  if (!socket_.IsValid()) return std::make_error_code(std::errc::bad_file_descriptor);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_addr.s_addr = htonl(address);
  remote.sin_port = htons(port);
  ssize_t sent = -1;
  do {
    sent = ::sendto(socket_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return {errno, std::system_category()};
  return {};
}

bool UdpEndpoint::TakeDatagram(Datagram& out) { return queue_.Pop(out); }

bool UdpEndpoint::HasDatagram() const { return !queue_.IsEmpty(); }

std::uint64_t UdpEndpoint::DroppedCount() const { return queue_.DroppedCount(); }

bool UdpEndpoint::IsBound() const { return bound_; }

bool UdpEndpoint::PortWasHeld() const { return port_held_; }

std::vector<std::uint32_t> UdpEndpoint::LocalAddresses() {
  std::vector<std::uint32_t> addresses;
  SystemInterfaceLister lister;
  for (const InterfaceAddress& entry : lister.List().value_or(std::vector<InterfaceAddress>{})) {
    if (const auto address = ParseDottedQuad(entry.address)) addresses.push_back(*address);
  }
  return addresses;
}

std::uint16_t UdpEndpoint::LocalPort() const { return local_port_; }

void UdpEndpoint::ReceiveLoop() {
  const auto batch = std::make_unique<ReceiveBatch>();
  std::array<pollfd, 2> watched{};
  watched[0] = pollfd{socket_.Get(), POLLIN, 0};
  watched[1] = pollfd{wake_read_.Get(), POLLIN, 0};
  while (true) {
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    if (watched[0].revents != 0) DrainSocket(*batch);
  }
}

void UdpEndpoint::DrainSocket(ReceiveBatch& batch) {
  for (int round = 0; round < kMaxBatchesPerWakeup; ++round) {
    for (std::size_t i = 0; i < ReceiveBatch::kDatagrams; ++i) {
      batch.data[i] = iovec{batch.buffers[i].data(), batch.buffers[i].size()};
      msghdr& message = batch.messages[i].msg_hdr;
      message = msghdr{};
      message.msg_name = &batch.from[i];
      message.msg_namelen = sizeof batch.from[i];
      message.msg_iov = &batch.data[i];
      message.msg_iovlen = 1;
      message.msg_control = batch.control[i].bytes.data();
      message.msg_controllen = batch.control[i].bytes.size();
    }
    // Without MSG_TRUNC each length is what fitted, so a longer datagram arrives cut to the buffer.
    const int received =
        ::recvmmsg(socket_.Get(), batch.messages.data(), ReceiveBatch::kDatagrams, MSG_DONTWAIT, nullptr);
    if (received < 0) {
      if (errno == EINTR) continue;
      return;  // nothing more waiting, or a pending socket error now consumed
    }
    const auto count = static_cast<std::size_t>(received);
    for (std::size_t i = 0; i < count; ++i) {
      msghdr& message = batch.messages[i].msg_hdr;
      for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
            c->cmsg_len >= CMSG_LEN(sizeof(std::uint32_t))) {
          std::uint32_t dropped = 0;
          std::memcpy(&dropped, CMSG_DATA(c), sizeof dropped);
          kernel_dropped_.store(dropped, std::memory_order_relaxed);
        }
      }
      batch.arrivals[i] =
          DatagramQueue::Arrival{std::span(batch.buffers[i]).first(batch.messages[i].msg_len),
                                 ntohl(batch.from[i].sin_addr.s_addr), ntohs(batch.from[i].sin_port)};
    }
    const std::size_t queued = queue_.PushAll(std::span(batch.arrivals).first(count));
    if (on_datagram_) {
      for (std::size_t i = 0; i < queued; ++i) on_datagram_();
    }
    if (count < ReceiveBatch::kDatagrams) return;  // the socket is empty for now
  }
}

}  // namespace platform

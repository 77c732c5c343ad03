// The program's IPv4 UDP endpoint: one socket that sends to any host and a thread that queues what
// arrives for the user-interface thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/datagram_queue.h"
#include "platform/datagram_sender.h"
#include "platform/datagram_source.h"
#include "platform/dotted_quad.h"
#include "platform/unique_fd.h"

namespace platform {

// True when a socket without address reuse cannot bind port on one of local_addresses (host order):
// another socket already takes what is sent there.
bool PortHeldForAnyAddress(std::uint16_t port, const std::vector<std::uint32_t>& local_addresses);

// Bound to 0.0.0.0:port with SO_REUSEADDR (not SO_REUSEPORT), so that it runs beside other Art-Net
// programs and node simulators that allow it; broadcast allowed; a receive buffer of 4 MiB asked for,
// so a burst of replies outlasts a user-interface thread busy in a 50 ms wait. Whether another socket
// already took datagrams for the port on one of this computer's addresses is looked at first
// (PortWasHeld). A port that cannot be bound is not an error: IsBound() is false, nothing is received,
// and sends leave from a port the system picks.
class UdpEndpoint final : public DatagramSender, public DatagramSource {
 public:
  // on_datagram runs on the receive thread after each datagram queued; it must be cheap and must not
  // block (it is meant to wake the user-interface thread). A full queue drops the newest and counts it.
  UdpEndpoint(std::uint16_t port, std::size_t queue_capacity, std::function<void()> on_datagram);
  ~UdpEndpoint() override;
  UdpEndpoint(const UdpEndpoint&) = delete;
  UdpEndpoint& operator=(const UdpEndpoint&) = delete;

  void SendTo(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> bytes) override;
  std::error_code SendToReporting(const std::string& host, std::uint16_t port,
                                  std::span<const std::uint8_t> bytes) override;

  // For the user-interface thread: the oldest queued datagram, false when none waits.
  bool TakeDatagram(Datagram& out) override;
  bool HasDatagram() const override;
  std::uint64_t DroppedCount() const;
  // Datagrams the kernel dropped for want of room in the socket's receive buffer (SO_RXQ_OVFL), as
  // last reported with a datagram read; 0 where the system does not report it.
  std::uint64_t KernelDroppedCount() const { return kernel_dropped_.load(std::memory_order_relaxed); }
  bool IsBound() const;
  // Another socket held the port for one of this computer's addresses when the endpoint was made:
  // replies sent to this computer may reach it instead.
  bool PortWasHeld() const;
  // The local port in use (the one the system chose when constructed with 0); 0 when not bound.
  std::uint16_t LocalPort() const;

 private:
  struct ReceiveBatch;  // the receive thread's buffers for one read of several datagrams

  static std::vector<std::uint32_t> LocalAddresses();
  void ReceiveLoop();
  void DrainSocket(ReceiveBatch& batch);

  DatagramQueue queue_;
  std::atomic<std::uint64_t> kernel_dropped_{0};
  std::function<void()> on_datagram_;
  UniqueFd socket_;
  UniqueFd wake_read_;
  UniqueFd wake_write_;
  bool bound_ = false;
  bool port_held_ = false;
  std::uint16_t local_port_ = 0;
  std::thread receiver_;
};

}  // namespace platform

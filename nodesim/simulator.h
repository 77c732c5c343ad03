// The running simulator: the nodes' sockets, the broadcast sockets, the delayed replies, the ArtDmx
// sender and the output lines, in one poll loop on one thread.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "nodesim/dmx_stream.h"
#include "nodesim/node_roster.h"
#include "nodesim/options.h"
#include "nodesim/sim_node.h"
#include "nodesim/udp_socket.h"
#include "nodesim/unique_fd.h"

namespace nodesim {

class Simulator {
 public:
  // `stop_signals` is a signalfd for SIGINT and SIGTERM; the loop ends when it becomes readable.
  Simulator(const Options& options, const Roster& roster, UniqueFd stop_signals, std::FILE* out);

  // Binds every socket, prints "ready", runs until a stop signal. Returns the exit code.
  int Run();

 private:
  using Clock = std::chrono::steady_clock;

  struct NodeLink {
    SimNode node;
    std::vector<UdpSocket> sockets;  // the node's first address, then each later one it could bind
    Ipv4Address followed_ip;         // the last address and mask FollowAddress acted on
    Ipv4Address followed_mask;
  };
  // A socket by position, not by reference: following a new address can grow the vectors.
  struct SocketRef {
    std::optional<std::size_t> node;  // none: a broadcast socket
    std::size_t index;
  };
  struct PendingSend {
    Clock::time_point due;
    std::size_t node;
    Outgoing datagram;
    std::uint64_t order;  // keeps sends due at the same moment in the order they were made
    bool operator>(const PendingSend& other) const {
      return due != other.due ? due > other.due : order > other.order;
    }
  };

  bool BindAll();
  UdpSocket& Socket(const SocketRef& ref);
  void ReceiveFrom(const SocketRef& ref);
  void Deliver(std::size_t node, const Received& datagram);
  void FollowAddress(std::size_t node);
  void FollowBroadcast(std::size_t node, Ipv4Address broadcast);
  UdpSocket& SendingSocket(std::size_t node);
  void Send(std::size_t node, const Outgoing& datagram);
  void SendDueReplies(Clock::time_point now);
  void SendDmxIfDue(Clock::time_point now);
  // Milliseconds since the simulator was made: the clock the fixtures' ACK_TIMER waits run on.
  std::uint64_t NowMs() const;
  bool IsOwnAddress(Ipv4Address address) const;
  bool IsControllerAddress(Ipv4Address address) const;
  void StartDmxStream();
  void PrintDmxTotals();
  // How long the loop may sleep: to the next reply or frame due, to the nanosecond; none: until woken.
  std::optional<timespec> PollTimeout(Clock::time_point now) const;
  void Print(LineKind kind, const std::string& text);
  void PrintAlways(const std::string& text);

  Options options_;
  Clock::time_point started_ = Clock::now();
  std::vector<Ipv4Address> broadcast_addresses_;
  std::vector<NodeLink> links_;
  std::vector<UdpSocket> broadcast_sockets_;
  UniqueFd stop_signals_;
  std::FILE* out_;
  std::priority_queue<PendingSend, std::vector<PendingSend>, std::greater<>> pending_;
  std::uint64_t send_order_ = 0;
  std::vector<Ipv4Address> controllers_;  // every address requests came from
  std::optional<DmxStream> dmx_stream_;
  std::uint64_t dmx_sent_ = 0;
  std::uint64_t dmx_send_failures_ = 0;
};

}  // namespace nodesim

// One simulated LUMIVANE node: takes Art-Net datagrams and says what it sends back and what it prints.
// It owns no socket and no clock; the runner delivers datagrams and carries out the sends after their
// delays, so the node can be tried byte for byte without a network.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodesim/artnet_layout.h"
#include "nodesim/dmx_port.h"
#include "nodesim/fault.h"
#include "nodesim/ipv4_address.h"
#include "nodesim/network_boot_loader.h"
#include "nodesim/node_settings.h"
#include "nodesim/rdm_fixture.h"

namespace nodesim {

struct ReplyTiming {
  unsigned max_jitter_ms = 0;        // an ArtPollReply to ArtPoll waits a random 0..this
  unsigned late_ms = 300;            // the wait of a node with Fault::kLate
  std::size_t truncated_size = 120;  // the length of every ArtPollReply of a node with Fault::kTruncated
};

struct Received {
  std::span<const std::uint8_t> bytes;
  Ipv4Address from;
  bool via_broadcast = false;  // arrived on a broadcast address, not on the node's own
  std::uint64_t now_ms = 0;    // the simulator's clock when it arrived
};

// One datagram to send from the node's address and port 6454 to `to`, port 6454.
struct Outgoing {
  std::vector<std::uint8_t> bytes;
  Ipv4Address to;
  unsigned delay_ms = 0;
};

enum class LineKind {
  kChange,  // a setting the node applied
  kPacket,  // a packet the node took, and what it answered
  kDetail,  // a datagram it dropped and why
};

struct LogLine {
  LineKind kind;
  std::string text;
};

struct Reaction {
  std::vector<Outgoing> sends;
  std::vector<LogLine> lines;
};

class SimNode {
 public:
  // `number` counts from 1 and names the node in every line; `settings` are also its defaults, the
  // values that a reset in ArtAddress or ArtIpProg brings back. `seed` drives the reply delays.
  SimNode(unsigned number, const NodeSettings& settings, Fault fault, ReplyTiming timing,
          DmxReportPolicy dmx_report, std::uint32_t seed);

  Reaction Handle(const Received& datagram);

  unsigned Number() const { return number_; }
  Fault GetFault() const { return fault_; }
  const NodeSettings& Settings() const { return settings_; }
  const NodeSettings& Defaults() const { return defaults_; }
  const DmxPort& Output(std::size_t port) const { return outputs_.at(port); }
  // The RDM fixtures on output `port`'s DMX line, in the order the node's table lists them.
  void AttachFixtures(std::size_t port, std::vector<RdmFixture> fixtures) {
    fixtures_.at(port) = std::move(fixtures);
  }
  // ArtTodData with this product's trailer (the default) or as any standard node sends it.
  void SetTodTrailer(bool on) { tod_trailer_ = on; }
  // Output `port`'s line has a short circuit: its port status and the node report say so.
  void SetOutputShort(std::size_t port);
  // Status1 bits 7-6: normal, mute or locate, as the last LED command of ArtAddress left them.
  std::uint8_t Indicators() const { return indicators_; }
  const std::vector<RdmFixture>& Fixtures(std::size_t port) const { return fixtures_.at(port); }
  // "node 2 127.0.0.3", with the address the node has now.
  std::string Label() const;

 private:
  using Handler = void (SimNode::*)(const Received&, Reaction&);
  struct OpHandler {
    artnet::OpCode opcode;
    Handler handler;
  };
  // One entry per OpCode the node acts on; RDM and the boot loader add theirs here.
  static std::span<const OpHandler> Handlers();

  void OnPoll(const Received& datagram, Reaction& reaction);
  void OnAddress(const Received& datagram, Reaction& reaction);
  void OnIpProg(const Received& datagram, Reaction& reaction);
  void OnDmx(const Received& datagram, Reaction& reaction);
  void OnTodRequest(const Received& datagram, Reaction& reaction);
  void OnTodControl(const Received& datagram, Reaction& reaction);
  // Sends the table of output `port` in as many ArtTodData as it takes; returns how the line ends.
  std::string SendTod(std::size_t port, Ipv4Address to, Reaction& reaction) const;
  bool HasFixtures() const;
  void OnRdm(const Received& datagram, Reaction& reaction);
  void OnIapStart(const Received& datagram, Reaction& reaction);  // network_boot_loader.cpp
  void OnIapData(const Received& datagram, Reaction& reaction);

  // The reply as the node's fault lets it go out; returns how the packet line ends ("-> ArtPollReply").
  std::string Answer(std::string_view name, std::vector<std::uint8_t> bytes, Ipv4Address to,
                     unsigned delay_ms, Reaction& reaction) const;
  std::string AnswerPollReply(Ipv4Address to, unsigned delay_ms, Reaction& reaction);
  std::vector<std::uint8_t> NextPollReply();
  std::string PacketLine(std::string_view name, const Received& datagram) const;
  void AddChanges(const std::vector<std::string>& changes, Reaction& reaction) const;

  unsigned number_;
  NodeSettings defaults_;
  NodeSettings settings_;
  Fault fault_;
  ReplyTiming timing_;
  std::array<DmxPort, artnet::kPortCount> outputs_;
  std::array<std::vector<RdmFixture>, artnet::kPortCount> fixtures_;
  unsigned poll_replies_ = 0;
  bool tod_trailer_ = true;
  std::uint8_t indicators_ = artnet::poll_reply::kStatus1IndicatorNormal;
  std::array<bool, artnet::kPortCount> output_short_{};
  std::uint16_t report_code_ = artnet::poll_reply::kRcPowerOk;
  std::string report_text_ = "Power On Tests successful";
  NetworkBootLoader boot_loader_;
  std::mt19937 random_;
};

}  // namespace nodesim

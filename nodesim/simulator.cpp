/*
 * Runs all the nodes in one thread around a single ppoll loop. Each pass sends the replies and DMX
 * frames that are due, then sleeps until a datagram, a stop signal or the next due time. A
 * datagram goes to one node or, from a broadcast socket, to all of them; the node's reaction is
 * printed, its sockets are brought in line with its settings, and its replies are sent or queued.
 * Sockets are only ever added during a run, so a node stays reachable at its earlier addresses.
 */
#include "nodesim/simulator.h"

#include <poll.h>
#include <sys/signalfd.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <random>

#include "nodesim/artnet_layout.h"

namespace nodesim {
namespace {

constexpr std::size_t kReceiveBufferSize = 2048;
// Bounds one socket's turn in the loop so that a flood on one address cannot starve the others.
constexpr int kMaxDatagramsPerTurn = 64;

std::string DmxPatternName(DmxPattern pattern) { return pattern == DmxPattern::kRamp ? "ramp" : "moving"; }

}  // namespace

// Needs a fault for each node in the roster, while the list of fixtures may be shorter. Nodes are
// numbered from 1, so links_[0] is node 1, and the node in each output short is counted the same
// way.
Simulator::Simulator(const Options& options, const Roster& roster, UniqueFd stop_signals, std::FILE* out)
    : options_(options),
      broadcast_addresses_(roster.broadcast_addresses),
      stop_signals_(std::move(stop_signals)),
      out_(out) {
  const std::uint32_t seed = options.seed.value_or(std::random_device{}());
  const ReplyTiming timing{options.reply_delay_max_ms, options.late_ms, options.truncate_to};
  const DmxReportPolicy report{options.dmx_every_frame, DmxReportPolicy{}.change_gap_frames,
                               options.dmx_summary_frames};
  for (std::size_t i = 0; i < roster.nodes.size(); ++i) {
    const NodeSettings& settings = roster.nodes[i];
    // Each node gets its own seed, the base plus its index, so the delays differ between nodes yet
    // repeat from run to run with a given seed. The followed address and mask start equal to the
    // settings, so FollowAddress does nothing until one of them changes.
    links_.push_back({SimNode(static_cast<unsigned>(i + 1), settings, roster.faults[i], timing, report,
                              seed + static_cast<std::uint32_t>(i)),
                      {},
                      settings.ip,
                      settings.mask});
    if (i < roster.fixtures.size())
      links_.back().node.AttachFixtures(options.fixture_port, roster.fixtures[i]);
    links_.back().node.SetTodTrailer(options.tod_trailer);
  }
  for (const OutputShort& short_circuit : options.output_shorts) {
    links_[short_circuit.node - 1].node.SetOutputShort(short_circuit.port);
  }
}

// Stops at the first address that fails, and Run then gives up. On success each node has at least
// one socket, which SendingSocket and FollowAddress rely on when they take the last one.
bool Simulator::BindAll() {
  for (NodeLink& link : links_) {
    std::string error;
    auto socket = UdpSocket::Bind(link.node.Settings().ip, artnet::kUdpPort, error);
    if (!socket) {
      std::cerr << "lumivane-nodesim: " << link.node.Label() << ": cannot bind "
                << link.node.Settings().ip.ToString() << ":" << artnet::kUdpPort << " (" << error
                << "); every node address must be a local address\n";
      return false;
    }
    link.sockets.push_back(std::move(*socket));
  }
  for (const Ipv4Address address : broadcast_addresses_) {
    std::string error;
    auto socket = UdpSocket::Bind(address, artnet::kUdpPort, error);
    if (!socket) {
      std::cerr << "lumivane-nodesim: cannot bind broadcast address " << address.ToString() << ":"
                << artnet::kUdpPort << " (" << error << ")\n";
      return false;
    }
    broadcast_sockets_.push_back(std::move(*socket));
  }
  return true;
}

int Simulator::Run() {
  if (!BindAll()) return 1;
  // Must come after BindAll, since the stream is sent through the nodes' sockets.
  StartDmxStream();
  std::string broadcasts;
  for (const UdpSocket& socket : broadcast_sockets_) {
    broadcasts += (broadcasts.empty() ? "" : ", ") + socket.Address().ToString();
  }
  // Printed only when every socket is bound, so a tool that waits for this line can send straight
  // away. Taking the first and last node needs a roster that is not empty.
  PrintAlways("ready: " + std::to_string(links_.size()) + " nodes " +
              links_.front().node.Settings().ip.ToString() + " .. " +
              links_.back().node.Settings().ip.ToString() + ", broadcast " + broadcasts + ", port " +
              std::to_string(artnet::kUdpPort));

  std::vector<pollfd> fds;
  std::vector<SocketRef> refs;
  while (true) {
    const Clock::time_point now = Clock::now();
    SendDueReplies(now);
    SendDmxIfDue(now);

    // Rebuilt on every pass, because a delivery in the pass before may have bound new sockets.
    fds.clear();
    refs.clear();
    fds.push_back({stop_signals_.Get(), POLLIN, 0});
    for (std::size_t node = 0; node < links_.size(); ++node) {
      for (std::size_t index = 0; index < links_[node].sockets.size(); ++index) {
        fds.push_back({links_[node].sockets[index].Fd(), POLLIN, 0});
        // Indices rather than pointers, since adding a socket may move the vector's elements. Each
        // entry belongs to the descriptor one place further on in `fds`, whose first place is the
        // stop signal.
        refs.push_back({node, index});
      }
    }
    for (std::size_t index = 0; index < broadcast_sockets_.size(); ++index) {
      fds.push_back({broadcast_sockets_[index].Fd(), POLLIN, 0});
      refs.push_back({std::nullopt, index});
    }
    // The time is read afresh, as the sends above may have used up part of the wait. No due time
    // gives a null timeout, and ppoll then waits for as long as it takes.
    const std::optional<timespec> timeout = PollTimeout(Clock::now());
    const int ready = ::ppoll(fds.data(), fds.size(), timeout ? &*timeout : nullptr, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      std::cerr << "lumivane-nodesim: poll failed\n";
      return 1;
    }
    // Leaves at once; replies still waiting in pending_ are not sent.
    if ((fds[0].revents & POLLIN) != 0) break;
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if ((fds[i].revents & POLLIN) != 0) ReceiveFrom(refs[i - 1]);
    }
  }
  PrintDmxTotals();
  PrintAlways("stopped");
  return 0;
}

// Looked up anew for every use. A delivery can add a socket and so move the others, which would
// leave a kept reference dangling.
UdpSocket& Simulator::Socket(const SocketRef& ref) {
  return ref.node ? links_[*ref.node].sockets[ref.index] : broadcast_sockets_[ref.index];
}

void Simulator::ReceiveFrom(const SocketRef& ref) {
  std::array<std::uint8_t, kReceiveBufferSize> buffer{};
  // What is left in the socket after 64 datagrams is not lost: the next ppoll finds it readable
  // again and returns immediately.
  for (int turn = 0; turn < kMaxDatagramsPerTurn; ++turn) {
    const auto datagram = Socket(ref).Receive(buffer);
    if (!datagram) return;
    // Limits the reported size to the buffer, so that the span cannot reach past its end.
    const std::span<const std::uint8_t> bytes(buffer.data(), std::min(datagram->size, buffer.size()));
    // Frames a node sends itself come back on the broadcast socket; a node does not listen to itself
    // nor to its neighbours here.
    if (IsOwnAddress(datagram->from)) continue;
    // Every outside sender counts as a controller. It is noted before the delivery, because that
    // same datagram may move a node and FollowAddress then has to know the address.
    if (!IsControllerAddress(datagram->from)) controllers_.push_back(datagram->from);
    if (ref.node) {
      // `bytes` points into the buffer that the next turn overwrites, so anything a node keeps
      // beyond this call has to be a copy.
      Deliver(*ref.node, {bytes, datagram->from, false, NowMs()});
    } else {
      // Every node hears every broadcast, as on one network segment.
      for (std::size_t node = 0; node < links_.size(); ++node)
        Deliver(node, {bytes, datagram->from, true, NowMs()});
    }
  }
}

// The order matters: the node's own lines come first, then its sockets follow a changed address,
// and only then are replies sent. An immediate answer to a request that moves the node thus leaves
// from the new address if it could be bound.
void Simulator::Deliver(std::size_t node, const Received& datagram) {
  Reaction reaction = links_[node].node.Handle(datagram);
  for (const LogLine& line : reaction.lines) Print(line.kind, line.text);
  FollowAddress(node);
  for (Outgoing& outgoing : reaction.sends) {
    if (outgoing.delay_ms == 0) {
      Send(node, outgoing);
    } else {
      // The due time is worked out before `outgoing` is moved from, as a braced list is evaluated
      // from left to right. send_order_ numbers the queued replies in the order they were made.
      pending_.push({Clock::now() + std::chrono::milliseconds(outgoing.delay_ms), node, std::move(outgoing),
                     send_order_++});
    }
  }
}

void Simulator::FollowAddress(std::size_t node) {
  NodeLink& link = links_[node];
  const Ipv4Address ip = link.node.Settings().ip;
  const Ipv4Address mask = link.node.Settings().mask;
  // Compared with the last values followed, not with what is bound. They are stored before any
  // attempt, so an address that cannot be bound is reported once and not again for each later
  // datagram.
  if (ip == link.followed_ip && mask == link.followed_mask) return;
  link.followed_ip = ip;
  link.followed_mask = mask;
  FollowBroadcast(node, DirectedBroadcast(ip, mask));

  const std::string prefix = "node " + std::to_string(link.node.Number()) + ": ";
  const auto bound_here = std::find_if(link.sockets.begin(), link.sockets.end(),
                                       [ip](const UdpSocket& socket) { return socket.Address() == ip; });
  if (bound_here != link.sockets.end()) {
    PrintAlways(prefix + "sends from " + ip.ToString() + " again");
    return;
  }
  // Names the same socket that SendingSocket falls back to when none has the node's address.
  const std::string keeps = "; it keeps sending from " + link.sockets.back().Address().ToString();
  if (!ip.IsUnicast()) {
    PrintAlways(prefix + ip.ToString() + " is no address a node can bind" + keeps);
    return;
  }
  // A node bound at a controller's address would take the replies meant for that controller.
  if (ip == Ipv4Address(127, 0, 0, 1) || IsControllerAddress(ip)) {
    PrintAlways(prefix + ip.ToString() + " is a controller's address" + keeps);
    return;
  }
  // Looks through all the sockets of the other nodes, so an address that another node has since
  // left still counts as taken.
  for (std::size_t other = 0; other < links_.size(); ++other) {
    if (other == node) continue;
    for (const UdpSocket& socket : links_[other].sockets) {
      if (socket.Address() == ip) {
        std::string line = prefix;
        line += ip.ToString() + " is bound by node " + std::to_string(other + 1) + keeps;
        PrintAlways(line);
        return;
      }
    }
  }
  std::string error;
  auto socket = UdpSocket::Bind(ip, artnet::kUdpPort, error);
  if (!socket) {
    PrintAlways(prefix + "cannot bind " + ip.ToString() + " (" + error + ")" + keeps);
    return;
  }
  // SendingSocket picks this socket from now on, and the loop listens on it from its next pass.
  link.sockets.push_back(std::move(*socket));
  PrintAlways(prefix + "now bound to " + ip.ToString() + ":" + std::to_string(artnet::kUdpPort) +
              " as well, and sends from it");
}

// Broadcast sockets are shared by all nodes, so one that is already bound serves this node too,
// and the former one stays open for the others. A failed bind is only reported; the node carries
// on with what it has.
void Simulator::FollowBroadcast(std::size_t node, Ipv4Address broadcast) {
  const bool bound =
      std::any_of(broadcast_sockets_.begin(), broadcast_sockets_.end(),
                  [broadcast](const UdpSocket& socket) { return socket.Address() == broadcast; });
  if (bound) return;
  const std::string prefix = "node " + std::to_string(links_[node].node.Number()) + ": ";
  std::string error;
  auto socket = UdpSocket::Bind(broadcast, artnet::kUdpPort, error);
  if (!socket) {
    PrintAlways(prefix + "cannot listen on its new broadcast address " + broadcast.ToString() + " (" + error +
                ")");
    return;
  }
  broadcast_sockets_.push_back(std::move(*socket));
  PrintAlways(prefix + "listening on its new broadcast address " + broadcast.ToString());
}

// Prefers the socket bound to the node's current address. Without one, after a refused or failed
// bind, the socket added last is used, so replies still go out.
UdpSocket& Simulator::SendingSocket(std::size_t node) {
  NodeLink& link = links_[node];
  const Ipv4Address ip = link.node.Settings().ip;
  for (UdpSocket& socket : link.sockets) {
    if (socket.Address() == ip) return socket;
  }
  return link.sockets.back();
}

void Simulator::Send(std::size_t node, const Outgoing& datagram) {
  const std::string error = SendingSocket(node).SendTo(datagram.bytes, datagram.to, artnet::kUdpPort);
  if (!error.empty()) {
    PrintAlways(links_[node].node.Label() + ": send to " + datagram.to.ToString() + " failed (" + error +
                ")");
  }
}

void Simulator::SendDueReplies(Clock::time_point now) {
  while (!pending_.empty() && pending_.top().due <= now) {
    // Copied before the pop, which destroys the entry that top refers to. The loop stops at the
    // first entry that is not due and so depends on the earliest being on top.
    const PendingSend due = pending_.top();
    pending_.pop();
    Send(due.node, due.datagram);
  }
}

// Senders are consecutive nodes from dmx_node, counted from 1: dmx_node 3 with two senders uses
// links_[2] and links_[3], which must both exist.
void Simulator::StartDmxStream() {
  if (!options_.dmx_send) return;
  const DmxStreamPlan plan{options_.dmx_send->first, options_.dmx_send->last, options_.dmx_rate_hz,
                           options_.dmx_senders,     options_.dmx_length,     options_.dmx_pattern,
                           options_.dmx_frames};
  dmx_stream_.emplace(plan, Clock::now());
  for (unsigned sender = 0; sender < options_.dmx_senders; ++sender) {
    const auto [first, last] = dmx_stream_->UniversesOf(sender);
    // An empty range means that this sender has no universe to send, so it is given no line.
    if (last < first) continue;
    const NodeSettings& settings = links_[options_.dmx_node - 1 + sender].node.Settings();
    const Ipv4Address to = options_.dmx_to.value_or(DirectedBroadcast(settings.ip, settings.mask));
    const std::string universes = first == last
                                      ? "universe " + std::to_string(first)
                                      : "universes " + std::to_string(first) + "-" + std::to_string(last);
    std::string line = links_[options_.dmx_node - 1 + sender].node.Label() + ": sending ArtDmx " + universes +
                       " to " + to.ToString() + " at " + std::to_string(options_.dmx_rate_hz) + " Hz (" +
                       DmxPatternName(options_.dmx_pattern);
    if (options_.dmx_length != artnet::dmx::kMaxSlots)
      line += ", " + std::to_string(options_.dmx_length) + " slots";
    PrintAlways(line + ")");
  }
}

void Simulator::SendDmxIfDue(Clock::time_point now) {
  // `now` stays fixed during the call, so the loop sends what was due at that moment and then
  // returns to the sockets.
  while (dmx_stream_ && !dmx_stream_->Done() && dmx_stream_->NextDue() <= now) {
    const DmxStream::Frame frame = dmx_stream_->Next(now);
    const std::size_t node = options_.dmx_node - 1 + frame.sender;
    const NodeSettings& settings = links_[node].node.Settings();
    // Worked out for each frame, so without a fixed destination the stream follows a node whose
    // address or mask is changed while it runs.
    const Ipv4Address to = options_.dmx_to.value_or(DirectedBroadcast(settings.ip, settings.mask));
    const std::string error = SendingSocket(node).SendTo(frame.bytes, to, artnet::kUdpPort);
    if (error.empty()) {
      ++dmx_sent_;
    } else if (dmx_send_failures_++ == 0) {
      // At thousands of frames a second one line must do; the totals at the end give the count.
      PrintAlways(links_[node].node.Label() + ": ArtDmx to " + to.ToString() + " failed (" + error + ")");
    }
  }
  // The totals must be printed before the reset, because PrintDmxTotals says nothing without a
  // stream. For the same reason a finished stream is not reported a second time when Run ends.
  if (dmx_stream_ && dmx_stream_->Done()) {
    PrintAlways(links_[options_.dmx_node - 1].node.Label() + ": sent " + std::to_string(dmx_sent_) +
                " ArtDmx frames; done");
    PrintDmxTotals();
    dmx_stream_.reset();
  }
}

void Simulator::PrintDmxTotals() {
  if (!dmx_stream_) return;
  PrintAlways("dmx stream: " + std::to_string(dmx_sent_) + " ArtDmx frames sent, " +
              std::to_string(dmx_send_failures_) + " sends failed, " +
              std::to_string(dmx_stream_->FramesSkipped()) + " frames skipped after stalls");
}

std::uint64_t Simulator::NowMs() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count());
}

// Goes by the bound sockets and not by the settings, because a node may have been given an address
// that it could not bind and so does not send from.
bool Simulator::IsOwnAddress(Ipv4Address address) const {
  return std::any_of(links_.begin(), links_.end(), [address](const NodeLink& link) {
    return std::any_of(link.sockets.begin(), link.sockets.end(),
                       [address](const UdpSocket& socket) { return socket.Address() == address; });
  });
}

bool Simulator::IsControllerAddress(Ipv4Address address) const {
  return std::find(controllers_.begin(), controllers_.end(), address) != controllers_.end();
}

// Finds the earlier of the next queued reply and the next DMX frame; nothing to wait for gives an
// empty result.
std::optional<timespec> Simulator::PollTimeout(Clock::time_point now) const {
  std::optional<Clock::time_point> next;
  if (!pending_.empty()) next = pending_.top().due;
  if (dmx_stream_ && !dmx_stream_->Done()) {
    next = next ? std::min(*next, dmx_stream_->NextDue()) : dmx_stream_->NextDue();
  }
  if (!next) return std::nullopt;
  // A time already past becomes 0, as ppoll rejects a negative timeout. The wait is then split
  // into whole seconds and the rest: 1.25 s becomes 1 second and 250000000 nanoseconds, which
  // keeps the second field below one thousand million.
  const auto wait = std::max(std::chrono::nanoseconds(0), std::chrono::nanoseconds(*next - now));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((wait - seconds).count())};
}

// Changes are shown at every verbosity, packets at all but quiet, and details only when verbose.
void Simulator::Print(LineKind kind, const std::string& text) {
  const bool shown = kind == LineKind::kChange ||
                     (kind == LineKind::kPacket && options_.verbosity != Verbosity::kQuiet) ||
                     options_.verbosity == Verbosity::kVerbose;
  if (shown) PrintAlways(text);
}

// Flushed line by line, so that a program reading the output through a pipe sees each event as it
// happens.
void Simulator::PrintAlways(const std::string& text) {
  std::fputs(text.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace nodesim

/*
 * Carries out one parsed command over Art-Net and returns the process exit status: 0 for success,
 * 1 when the network or the device did not deliver, 2 when values cannot be encoded. RunCommand
 * picks a handler. The handler sends packets through Network and reads answers by draining Take
 * and waiting until a deadline, then prints results to out and complaints to err. Commands that
 * change a node compare what it reports afterwards with what was asked. The RDM commands first run
 * Discover to learn which node and Port-Address lead to a device, then send their requests along
 * that route with Rdm::Call.
 */
#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "artnet/art_address_led.h"
#include "artnet/art_node_config.h"
#include "artnet/art_poll.h"
#include "artnet/artnet_protocol.h"
#include "artnet/bytes.h"
#include "artnet/packet_id.h"
#include "artnet/poll_reply_flags.h"
#include "artnet/port_address.h"
#include "cli/node_output.h"
#include "cli/output.h"
#include "cli/pid_values.h"
#include "platform/codepage.h"
#include "platform/dotted_quad.h"
#include "platform/shown_text.h"
#include "rdm/art_tod.h"
#include "rdm/art_tod_request.h"
#include "rdm/e120_names.h"
#include "rdm/e120_protocol.h"
#include "rdm/e120_replies.h"
#include "rdm/rdm_protocol.h"
#include "rdm/rdm_requester.h"
#include "rdm/tod_collector.h"
#include "rdm/uid_text.h"

namespace lumivane::cli {

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Sent as the command of an ArtTodControl when --flush is given. In Art-Net it tells the node to
// drop its table of devices and run a full discovery.
constexpr std::uint8_t kAtcFlush = 0x01;

// The opcode is read only after the packet ID has been recognised as Art-Net, because && stops at
// the first false. It travels low byte first: an ArtPollReply, 0x2100, arrives as 00 21.
bool IsOpCode(const platform::Datagram& d, artnet::OpCode op) {
  const auto bytes = std::span(d.bytes).first(d.size);
  return ClassifyPacketId(bytes) == artnet::PacketId::ArtNet &&
         bytes::GetLe16(bytes, artnet::kOpCodeOffset) == static_cast<std::uint16_t>(op);
}

// The span points into d.bytes and is cut to the received size, so bytes left over beyond it are
// not parsed. It owns nothing: parse it before the same datagram is filled by another Take.
std::span<const std::uint8_t> BytesOf(const platform::Datagram& d) {
  return std::span(d.bytes).first(d.size);
}

// `from` is the sender address of the datagram, not a field of the reply. Together with the bind
// index it identifies an entry, so one device answering with several bind indexes gives several
// entries.
struct NodeReply {
  std::uint32_t from = 0;
  artnet::ArtPollReply reply;
};

// Sends one ArtPoll to the interface's broadcast address and gathers the replies until the deadline,
// one per node address and bind index; on_new runs for each new one (and may send).
std::vector<NodeReply> PollNodes(Network& net, nanoseconds deadline,
                                 const std::function<bool(const NodeReply&)>& on_new = {},
                                 const std::function<bool(const platform::Datagram&)>& other = {}) {
  std::array<std::uint8_t, artnet::poll::kBytes> poll{};
  artnet::PackArtPoll(poll);
  net.Send(net.interface.Broadcast(), poll);
  std::vector<NodeReply> nodes;
  platform::Datagram d;
  // The inner loop empties what has already arrived and the outer one waits for more. The clock is
  // tested again after each wait, so a wait that ends before the deadline only leads to another
  // look at the queue.
  while (net.clock.Now() < deadline) {
    while (net.Take(d)) {
      if (IsOpCode(d, artnet::OpCode::PollReply)) {
        NodeReply n{d.from_address, artnet::ParseArtPollReply(BytesOf(d))};
        const auto same = std::find_if(nodes.begin(), nodes.end(), [&](const NodeReply& o) {
          return o.from == n.from && o.reply.bind_index == n.reply.bind_index;
        });
        // A repeated reply replaces the stored one, so the latest state wins, and on_new is
        // skipped. For Discover this means that a node replying twice is not asked for its tables
        // twice.
        if (same != nodes.end()) {
          *same = n;
          continue;
        }
        nodes.push_back(n);
        // The node is stored before the callback runs, so an early return still includes it.
        // Returning true from on_new ends the poll at once; an empty callback lets it run to the
        // deadline.
        if (on_new && on_new(n)) return nodes;
      } else if (other && other(d)) {
        // `other` sees only datagrams that are not ArtPollReplies. It lets Discover collect
        // ArtTodData that arrives while the poll is still running, which this loop would otherwise
        // throw away.
        return nodes;
      }
    }
    net.wait_until(deadline);
  }
  return nodes;
}

// Replies arrive in whatever order the nodes answer. Sorting by address and then bind index makes
// the printed order repeatable and keeps the entries of one address together.
void SortNodes(std::vector<NodeReply>& nodes) {
  std::sort(nodes.begin(), nodes.end(), [](const NodeReply& a, const NodeReply& b) {
    return a.from != b.from ? a.from < b.from : a.reply.bind_index < b.reply.bind_index;
  });
}

// The list is printed before the check for an empty one, so a script still receives an empty JSON
// array or the CSV header together with exit status 1.
int RunNodes(const Arguments& a, Network& net, std::ostream& out, std::ostream& err) {
  std::vector<NodeReply> nodes = PollNodes(net, net.clock.Now() + milliseconds(a.PollTimeoutMs()));
  SortNodes(nodes);
  if (a.format == OutputFormat::Json) {
    Json list = Json::Array{};
    for (const NodeReply& n : nodes) list.Push(NodeJson(n.reply));
    out << list.Dump();
  } else if (a.format == OutputFormat::Csv) {
    out << CsvLine(NodeCsvHeader());
    for (const NodeReply& n : nodes) out << CsvLine(NodeCsvRow(n.reply));
  } else {
    std::vector<Row> rows;
    for (const NodeReply& n : nodes) rows.push_back(NodeTableRow(n.reply));
    out << AlignedTable(NodeTableHeader(), rows);
  }
  if (nodes.empty()) {
    err << "lumivane-cli: no node answered within " << a.PollTimeoutMs() << " ms\n";
    return 1;
  }
  return 0;
}

// Waits for the ArtPollReply the node sends after an ArtAddress; sends `packet` again on each timeout.
std::optional<artnet::ArtPollReply> SendForReply(const Arguments& a, Network& net, std::uint32_t node,
                                                 std::span<const std::uint8_t> packet, int tries) {
  platform::Datagram d;
  // `tries` counts sends, not repeats, and each send gets a whole poll timeout of its own. With
  // the defaults, 2 retries make 3 tries of 3000 ms, so a silent node costs about 9 seconds.
  for (int t = 0; t < tries; ++t) {
    net.Send(node, packet);
    const nanoseconds deadline = net.clock.Now() + milliseconds(a.PollTimeoutMs());
    while (net.clock.Now() < deadline) {
      while (net.Take(d)) {
        // Both the sender and the opcode must match. Replies from other nodes and other kinds of
        // packet are taken off the queue and dropped.
        if (d.from_address == node && IsOpCode(d, artnet::OpCode::PollReply))
          return artnet::ParseArtPollReply(BytesOf(d));
      }
      net.wait_until(deadline);
    }
  }
  return std::nullopt;
}

// Sends the LED command, then judges success by the indicator state in the node's own reply. The
// state is printed even when it is not the one wanted; the mismatch goes to err with exit status
// 1.
int RunLocate(const Arguments& a, Network& net, std::ostream& out, std::ostream& err) {
  const artnet::LedCommand command = a.led == LedMode::Locate ? artnet::LedCommand::Locate
                                     : a.led == LedMode::Mute ? artnet::LedCommand::Mute
                                                              : artnet::LedCommand::Normal;
  std::array<std::uint8_t, artnet::address::kBytes> packet{};
  const std::size_t n = artnet::PackArtAddressLed(command, artnet::address_led::kRootBindIndex, packet);
  const auto reply = SendForReply(a, net, a.node_address, std::span(packet).first(n), a.retries + 1);
  const std::string node = platform::DottedQuad(a.node_address);
  if (!reply) {
    err << "lumivane-cli: no ArtPollReply from " << node << " after " << a.retries + 1 << " tries\n";
    return 1;
  }
  const artnet::IndicatorState state = artnet::IndicatorStateOf(reply->status1);
  const std::string_view shown = artnet::IndicatorStateName(state);
  if (a.format == OutputFormat::Json) {
    out << Json(Json::Object{}).Add("ip", node).Add("indicators", shown).Dump();
  } else {
    out << node << " indicators: " << shown << "\n";
  }
  const artnet::IndicatorState wanted = a.led == LedMode::Locate ? artnet::IndicatorState::Locate
                                        : a.led == LedMode::Mute ? artnet::IndicatorState::Mute
                                                                 : artnet::IndicatorState::Normal;
  // Unknown counts as success: the reply then gives no state that contradicts the command, so the
  // printed state is all the user can be told.
  if (state != wanted && state != artnet::IndicatorState::Unknown) {
    err << "lumivane-cli: " << node << " shows its indicators " << shown << ", not "
        << artnet::IndicatorStateName(wanted) << "\n";
    return 1;
  }
  return 0;
}

// Needs at least one universe, since the first is read without a check, and at most as many as
// sw_out has places. All must share the first one's Net and Sub-Net, because the packet carries
// those only once.
int RunSetUniverses(const Arguments& a, Network& net, std::ostream& out, std::ostream& err) {
  // Net and Sub-Net from port 1, the low four bits of each port given; the rest says no change.
  const int u1 = a.universes[0];
  artnet::ArtAddressFields fields;
  fields.bind_index = static_cast<std::uint8_t>(a.bind_index);
  // A Port-Address splits into 7 bits of Net, 4 of Sub-Net and 4 for the port. For 291, which is
  // 0x123, net_switch gets 1, sub_switch gets 2 and sw_out[0] gets 3, each with kProgram set to
  // mark the field as one to be written.
  fields.net_switch = static_cast<std::uint8_t>(artnet::address::kProgram | ((u1 >> 8) & 0x7F));
  fields.sub_switch = static_cast<std::uint8_t>(artnet::address::kProgram | ((u1 >> 4) & 0x0F));
  for (std::size_t k = 0; k < a.universes.size(); ++k) {
    fields.sw_out[k] = static_cast<std::uint8_t>(artnet::address::kProgram | (a.universes[k] & 0x0F));
  }
  std::array<std::uint8_t, artnet::address::kBytes> p{};
  artnet::PackArtAddress(fields, p);
  const auto reply = SendForReply(a, net, a.node_address, p, a.retries + 1);
  const std::string node = platform::DottedQuad(a.node_address);
  if (!reply) {
    err << "lumivane-cli: no ArtPollReply from " << node << " after " << a.retries + 1 << " tries\n";
    return 1;
  }
  // What gets printed is read from the node's reply, not copied from the arguments, so the output
  // shows what the node reports even when it differs.
  std::vector<int> now;
  for (std::size_t k = 0; k < a.universes.size(); ++k)
    now.push_back(OutputUniverse(*reply, static_cast<int>(k)));
  if (a.format == OutputFormat::Json) {
    Json list = Json::Array{};
    for (const int u : now) list.Push(u);
    out << Json(Json::Object{}).Add("ip", node).Add("bind_index", a.bind_index).Add("universes", list).Dump();
  } else {
    out << node << " universes:";
    for (const int u : now) out << " " << u;
    out << "\n";
  }
  // Compares the whole Port-Address rather than the low four bits, so a Net or Sub-Net that was
  // not taken shows up too. Only the first differing port is named, counted from 1.
  for (std::size_t k = 0; k < a.universes.size(); ++k) {
    if (now[k] != a.universes[k]) {
      err << "lumivane-cli: port " << k + 1 << " of " << node << " reports universe " << now[k] << ", not "
          << a.universes[k] << "\n";
      return 1;
    }
  }
  return 0;
}

// Sends the ArtIpProg to `to` until an ArtIpProgReply comes from any address (a node that took a new
// address may answer from it).
std::optional<std::pair<std::uint32_t, artnet::ArtIpProgReply>> IpProgExchange(
    const Arguments& a, Network& net, std::uint32_t to, const artnet::ArtIpProgFields& f) {
  std::array<std::uint8_t, artnet::ip_prog::kBytes> packet{};
  artnet::PackArtIpProg(f, packet);
  platform::Datagram d;
  // Counts from 0 up to and including a.retries, so the packet goes out at most retries + 1 times,
  // the number that RunSetIp puts in its messages.
  for (int t = 0; t <= a.retries; ++t) {
    net.Send(to, packet);
    const nanoseconds deadline = net.clock.Now() + milliseconds(a.PollTimeoutMs());
    while (net.clock.Now() < deadline) {
      while (net.Take(d)) {
        // Only the opcode is checked here. The sender is handed back with the reply so that the
        // caller can address its next packet to wherever the node now answers.
        if (IsOpCode(d, artnet::OpCode::IpProgReply)) {
          return std::pair{d.from_address, artnet::ParseArtIpProgReply(BytesOf(d))};
        }
      }
      net.wait_until(deadline);
    }
  }
  return std::nullopt;
}

// Two exchanges: the first writes the settings, the second reads them back from the address that
// answered the first. The printed settings and the final verdict both come from the second reply.
int RunSetIp(const Arguments& a, Network& net, std::ostream& out, std::ostream& err) {
  const std::string node = platform::DottedQuad(a.node_address);
  artnet::ArtIpProgFields f;
  namespace ip = artnet::ip_prog;
  // The two modes exclude each other. With DHCP no address or mask is programmed, and a.ip, a.mask
  // and a.gateway are not looked at.
  if (a.dhcp) {
    f.command = ip::kCommandEnableProgramming | ip::kCommandEnableDhcp;
  } else {
    f.command = ip::kCommandEnableProgramming | ip::kCommandProgramIp | ip::kCommandProgramMask;
    f.ip = a.ip;
    f.mask = a.mask;
    // Without a gateway argument the gateway bit stays clear, so the node is not told to program
    // one. The comparison at the end skips the gateway in the same case.
    if (a.gateway) {
      f.command |= ip::kCommandProgramGateway;
      f.gateway = *a.gateway;
    }
    // Only a warning: the command goes on. It is printed before anything is sent, so the user has
    // the explanation at hand if the read-back then gets no answer.
    if (!net.interface.Holds(a.ip)) {
      err << "lumivane-cli: warning: " << platform::DottedQuad(a.ip) << " leaves the network of "
          << platform::DottedQuad(net.interface.address) << "; this computer may not reach the node there\n";
    }
  }
  const auto written = IpProgExchange(a, net, a.node_address, f);
  if (!written) {
    err << "lumivane-cli: no ArtIpProgReply from " << node << " after " << a.retries + 1 << " tries\n";
    return 1;
  }
  // Read back from where the node now answers: a read-only ArtIpProg asks for its settings again.
  const auto read = IpProgExchange(a, net, written->first, artnet::ArtIpProgFields{});
  if (!read) {
    err << "lumivane-cli: no answer to the read-back from " << platform::DottedQuad(written->first) << "\n";
    return 1;
  }
  const artnet::ArtIpProgReply& r = read->second;
  if (a.format == OutputFormat::Json) {
    out << Json(Json::Object{})
               .Add("ip", platform::DottedQuad(r.ip))
               .Add("mask", platform::DottedQuad(r.mask))
               .Add("gateway", platform::DottedQuad(r.gateway))
               .Add("dhcp", r.dhcp())
               .Dump();
  } else {
    out << node << ": ip " << platform::DottedQuad(r.ip) << " mask " << platform::DottedQuad(r.mask)
        << " gateway " << platform::DottedQuad(r.gateway) << (r.dhcp() ? " dhcp" : " static") << "\n";
  }
  // The first difference found is the one reported. DHCP is tested before the addresses, because
  // with DHCP on, an address other than the one asked for is only a consequence.
  std::string differs;
  if (a.dhcp) {
    if (!r.dhcp()) differs = "DHCP is off";
  } else if (r.dhcp()) {
    differs = "DHCP is on";
  } else if (r.ip != a.ip) {
    differs = "the address is " + platform::DottedQuad(r.ip);
  } else if (r.mask != a.mask) {
    differs = "the mask is " + platform::DottedQuad(r.mask);
  } else if (a.gateway && r.gateway != *a.gateway) {
    differs = "the gateway is " + platform::DottedQuad(r.gateway);
  }
  if (!differs.empty()) {
    err << "lumivane-cli: " << node << " did not take the settings: " << differs << "\n";
    return 1;
  }
  return 0;
}

// Discovery: ArtPoll, then ArtTodRequest to each node that answers for its output Port-Addresses (or one
// broadcast for --universe), the ArtTodData collected. Stops early once `wanted` is listed.
struct Discovery {
  rdm::TodCollector tods;
  // Filled by the ArtPoll only, so it stays empty when --universe replaces the poll with a
  // broadcast request.
  std::vector<NodeReply> nodes;
};

// Device tables are gathered in two stages: during the poll, as nodes answer, and then in rounds
// that wait for the rest. With `wanted` set, either stage ends as soon as a table lists that UID;
// with nullopt the search runs its full course.
Discovery Discover(const Arguments& a, Network& net, std::optional<std::uint64_t> wanted) {
  Discovery result;
  // TodRequestGroups may split the Port-Addresses over several packets, so one call can send more
  // than one ArtTodRequest to the same node.
  const auto request = [&](std::uint32_t to, const std::vector<std::uint16_t>& pas) {
    for (const rdm::TodRequestGroup& g : rdm::TodRequestGroups(pas)) {
      std::array<std::uint8_t, rdm::tod_request::kBytes> packet{};
      rdm::PackArtTodRequest(g, packet);
      net.Send(to, packet);
    }
  };
  const auto control = [&](std::uint32_t to, std::uint16_t pa, std::uint8_t command) {
    std::array<std::uint8_t, rdm::tod_control::kBytes> packet{};
    rdm::PackArtTodControl(pa, command, packet);
    net.Send(to, packet);
  };
  // False whenever `wanted` is empty, so a plain discovery is not cut short by any of the tests
  // that use it.
  const auto found = [&] { return wanted && result.tods.TableWith(*wanted).has_value(); };
  // The block is stored under the address it came from, which later becomes the node part of the
  // RDM route. The result does not say whether the datagram was used, only whether the search is
  // over.
  const auto take_tod = [&](const platform::Datagram& d) {
    if (!IsOpCode(d, artnet::OpCode::TodData)) return false;
    result.tods.Add(rdm::TodBlockOf(BytesOf(d), d.from_address));
    return found();
  };
  // This system's own nodes send their table for an ArtTodControl without a command, as the window asks;
  // a standard node takes that as no action and answers the ArtTodRequest.
  const auto ask = [&](std::uint32_t to, const std::vector<std::uint16_t>& pas) {
    // With --flush only the flush command goes out at first, without a request. The later rounds
    // ask through request(), so a retry does not flush again.
    if (a.flush) {
      for (const std::uint16_t pa : pas) control(to, pa, kAtcFlush);
    } else {
      request(to, pas);
      for (const std::uint16_t pa : pas) control(to, pa, rdm::tod_control::kAtcNone);
    }
  };
  // With --universe there is no ArtPoll: a single broadcast ask reaches the nodes on that
  // Port-Address, and the waiting starts directly with the rounds below.
  if (a.universe) {
    ask(net.interface.Broadcast(), {static_cast<std::uint16_t>(*a.universe)});
  } else {
    // Each node is asked the moment its reply arrives, not after the poll, so its tables travel
    // while others are still answering. take_tod catches them inside the same loop.
    result.nodes = PollNodes(
        net, net.clock.Now() + milliseconds(a.PollTimeoutMs()),
        [&](const NodeReply& n) {
          // A node without output Port-Addresses has no table to ask for and is left alone.
          const auto pas = OutputPortAddresses(n.reply);
          if (!pas.empty()) ask(n.from, pas);
          return found();
        },
        take_tod);
    // PollNodes returns the same way on an early stop and on its deadline, so found() has to be
    // asked again to tell them apart.
    if (found()) return result;
  }
  // Tables still missing blocks are asked for again.
  platform::Datagram d;
  // Each round has its own RDM timeout. With the defaults and all tables complete, discovery takes
  // the 3000 ms poll plus one round of 2000 ms, about 5 seconds. Incomplete tables can stretch the
  // rounds to three, 6 seconds on top of the poll. A given --timeout replaces both figures.
  for (int round = 0; round <= a.retries; ++round) {
    const nanoseconds deadline = net.clock.Now() + milliseconds(a.RdmTimeoutMs());
    while (net.clock.Now() < deadline && !found()) {
      while (net.Take(d)) {
        if (take_tod(d)) return result;
      }
      // The first round waits its whole time: more nodes may hold tables for the same Port-Addresses.
      if (round > 0 && result.tods.AllComplete()) break;
      net.wait_until(deadline);
    }
    // Leaves the rounds once nothing is missing. The break inside the waiting loop ends only the
    // wait, so the test is repeated here.
    if (result.tods.AllComplete() || found()) break;
    // The node whose table lacks blocks is asked for that Port-Address again; it sends every block.
    for (const rdm::TodTable& t : result.tods.Tables()) {
      // Sent straight to the node that owns the incomplete table, for that one Port-Address, so
      // complete tables cause no further traffic.
      if (!t.Complete()) request(t.node, {t.port_address});
    }
  }
  return result;
}

// Ties one requester to the network for the length of a command. It keeps a reference to the
// Network, which must therefore outlive it.
struct Rdm {
  Network& net;
  rdm::RdmRequester requester;
  Rdm(const Arguments& a, Network& n)
      : net(n), requester(n.sender, n.clock, {milliseconds(a.RdmTimeoutMs()), a.retries}) {}

  rdm::RdmAnswer Call(std::uint64_t uid, rdm::RdmRoute route, rdm::CommandClass cc, std::uint16_t pid,
                      std::uint16_t sub_device, std::vector<std::uint8_t> data = {}) {
    // Sends one request and returns its final outcome; timeout and retries were fixed in the
    // constructor. The lambda tells RunRdmCall whether a datagram's sender lies in the interface's
    // network. Callers must test the outcome for Ack before they read data.
    rdm::RdmCall call{uid, route, cc, pid, sub_device, std::move(data)};
    return rdm::RunRdmCall(
        requester, net.source,
        [this](const platform::Datagram& d) { return net.interface.Holds(d.from_address); }, net.wait_until,
        std::move(call));
  }
};

// Runs a discovery on every call, as no table is kept between commands. Passing a.uid lets it stop
// once a table lists the device, and --universe narrows the search. On nullopt the message has
// already been written, so callers just return 1.
std::optional<rdm::RdmRoute> FindRoute(const Arguments& a, Network& net, std::ostream& err) {
  Discovery d = Discover(a, net, a.uid);
  if (const auto table = d.tods.TableWith(a.uid)) return rdm::RdmRoute{table->node, table->port_address};
  err << "lumivane-cli: no node reports " << rdm::UidText(a.uid) << "\n";
  return std::nullopt;
}

// Lists the devices of all tables, then asks each for its label and DEVICE_INFO. The result is 0
// even for an empty list or silent devices: those still appear, with their unknown columns left
// blank.
int RunDiscover(const Arguments& a, Network& net, std::ostream& out, std::ostream&) {
  Discovery d = Discover(a, net, std::nullopt);
  Rdm r(a, net);
  struct Device {
    std::uint64_t uid;
    rdm::RdmRoute route;
    std::optional<std::string> label;
    std::optional<rdm::DeviceInfo> info;
  };
  std::vector<Device> devices;
  for (const rdm::TodTable& t : d.tods.Tables()) {
    for (const std::uint64_t uid : t.Uids()) {
      // The same UID can stand in several tables. It is listed once, and the first table that
      // holds it supplies the route for the requests below.
      if (std::any_of(devices.begin(), devices.end(), [&](const Device& x) { return x.uid == uid; }))
        continue;
      devices.push_back({uid, {t.node, t.port_address}, std::nullopt, std::nullopt});
    }
  }
  // Sorted before the requests, so devices are queried as well as printed by universe and then by
  // UID.
  std::sort(devices.begin(), devices.end(), [](const Device& x, const Device& y) {
    return x.route.port_address != y.route.port_address ? x.route.port_address < y.route.port_address
                                                        : x.uid < y.uid;
  });
  for (Device& dev : devices) {
    const auto label = r.Call(dev.uid, dev.route, rdm::CommandClass::Get, rdm::e120::pid::kDeviceLabel, 0);
    if (label.outcome == rdm::RdmOutcome::Ack) dev.label = rdm::ParseTextParameter(label.data);
    // A device silent through every try of one request is not asked the next: a rig with many silent
    // devices would otherwise take twice as long to list. One that refuses DEVICE_LABEL is still asked.
    if (label.outcome == rdm::RdmOutcome::NoAnswer) continue;
    const auto info = r.Call(dev.uid, dev.route, rdm::CommandClass::Get, rdm::e120::pid::kDeviceInfo, 0);
    // A refused request leaves info empty. The start address, footprint and personality then go
    // missing together, while UID, universe and node are still printed.
    if (info.outcome == rdm::RdmOutcome::Ack) dev.info = rdm::ParseDeviceInfo(info.data);
  }
  // Gives an empty cell for a missing value in the table and CSV forms. The JSON branch uses a
  // default Json{} in its place, so a missing number is not confused with 0.
  const auto opt = [](const auto& v, auto f) { return v ? f(*v) : std::string(); };
  if (a.format == OutputFormat::Json) {
    Json list = Json::Array{};
    for (const Device& dev : devices) {
      Json o;
      o.Add("uid", rdm::UidText(dev.uid))
          .Add("universe", static_cast<int>(dev.route.port_address))
          .Add("node", platform::DottedQuad(dev.route.node_address))
          .Add("label", dev.label ? Json(*dev.label) : Json{})
          .Add("start_address", dev.info ? Json(static_cast<int>(dev.info->start_address)) : Json{})
          .Add("footprint", dev.info ? Json(static_cast<int>(dev.info->footprint)) : Json{})
          .Add("personality", dev.info ? Json(static_cast<int>(dev.info->current_personality)) : Json{});
      list.Push(o);
    }
    out << list.Dump();
    return 0;
  }
  // The table and the CSV share these rows. Both header lists below must keep the same seven
  // columns in the same order.
  std::vector<Row> rows;
  for (const Device& dev : devices) {
    rows.push_back(
        {rdm::UidText(dev.uid), std::to_string(dev.route.port_address),
         platform::DottedQuad(dev.route.node_address), dev.label.value_or(""),
         opt(dev.info, [](const rdm::DeviceInfo& i) { return std::to_string(i.start_address); }),
         opt(dev.info, [](const rdm::DeviceInfo& i) { return std::to_string(i.footprint); }),
         opt(dev.info, [](const rdm::DeviceInfo& i) { return std::to_string(i.current_personality); })});
  }
  if (a.format == OutputFormat::Csv) {
    out << CsvLine({"uid", "universe", "node", "label", "start_address", "footprint", "personality"});
    for (const Row& row : rows) out << CsvLine(row);
  } else {
    out << AlignedTable({"UID", "UNIVERSE", "NODE", "LABEL", "ADDRESS", "FOOTPRINT", "PERSONALITY"}, rows);
  }
  return 0;
}

// Meant for answers whose outcome is not Ack; the return value is the exit status, so callers can
// return it directly.
int Failed(std::ostream& err, const rdm::RdmAnswer& answer) {
  err << "lumivane-cli: " << answer.failure << "\n";
  return 1;
}

// Serves get, set and identify, which differ only in how PID and data are prepared and what is
// printed. Values are encoded before any packet is sent, so a value that does not fit ends with
// status 2 without waiting for a discovery.
int RunGetSet(const Arguments& a, Network& net, std::ostream& out, std::ostream& err) {
  // True for identify as well, which is a SET with a fixed PID.
  const bool set = a.command != CommandKind::RdmGet;
  std::vector<std::uint8_t> data;
  std::uint16_t pid = a.pid;
  // Identify ignores a.pid and a.values and builds its single data byte itself: 1 for on, 0 for
  // off.
  if (a.command == CommandKind::RdmIdentify) {
    pid = rdm::e120::pid::kIdentifyDevice;
    data = {static_cast<std::uint8_t>(a.identify_on ? 1 : 0)};
  } else {
    std::string error;
    const auto encoded = EncodeValues(a.pid, set, a.values, error);
    if (!encoded) {
      err << "lumivane-cli: " << error << "\n";
      return 2;
    }
    data = *encoded;
  }
  const auto route = FindRoute(a, net, err);
  if (!route) return 1;
  Rdm r(a, net);
  const rdm::RdmAnswer answer =
      r.Call(a.uid, *route, set ? rdm::CommandClass::Set : rdm::CommandClass::Get, pid, a.sub_device, data);
  if (answer.outcome != rdm::RdmOutcome::Ack) return Failed(err, answer);
  const std::string uid = rdm::UidText(a.uid);
  const std::string name(rdm::PidNameOf(pid));
  if (a.format == OutputFormat::Json) {
    Json o;
    o.Add("uid", uid).Add("pid", static_cast<int>(pid)).Add("name", name);
    // An acknowledged SET prints no value, only that the device accepted it. A GET gives both the
    // raw bytes and their decoded form, so data stays readable for PIDs that the decoder does not
    // know.
    if (set) {
      o.Add("status", "ack");
    } else {
      o.Add("data", HexBytes(answer.data)).Add("value", AnswerJson(pid, answer.data));
    }
    out << o.Dump();
  } else if (set) {
    // A PID without a known name is shown by its number in hex, so the line still says what was
    // set.
    out << uid << " " << (name.empty() ? Hex16(pid) : name) << ": done\n";
  } else {
    out << DescribeAnswer(pid, answer.data);
  }
  return 0;
}

// Only the route and DEVICE_INFO are essential. Each later request may fail without ending the
// command; its field is then blank, null or left out. All answers are gathered before the first
// byte is printed.
int RunInfo(const Arguments& a, Network& net, std::ostream& out, std::ostream& err) {
  const auto route = FindRoute(a, net, err);
  if (!route) return 1;
  Rdm r(a, net);
  namespace pid = rdm::e120::pid;
  const auto get = [&](std::uint16_t p, std::vector<std::uint8_t> data = {}) {
    return r.Call(a.uid, *route, rdm::CommandClass::Get, p, a.sub_device, std::move(data));
  };
  // Asked first because a failure here ends the command before the slower questions, and because
  // its sensor count drives the sensor loop.
  const rdm::RdmAnswer info_answer = get(pid::kDeviceInfo);
  if (info_answer.outcome != rdm::RdmOutcome::Ack) return Failed(err, info_answer);
  const auto info = rdm::ParseDeviceInfo(info_answer.data);
  if (!info) {
    err << "lumivane-cli: DEVICE_INFO from " << rdm::UidText(a.uid) << " has " << info_answer.data.size()
        << " bytes, not 19\n";
    return 1;
  }
  // Stays empty when the request is refused, when the answer cannot be parsed and when the list
  // itself is empty. supports() treats all three alike and answers yes to everything.
  std::vector<std::uint16_t> supported;
  if (const auto s = get(pid::kSupportedParameters); s.outcome == rdm::RdmOutcome::Ack) {
    supported = rdm::ParseSupportedParameters(s.data).value_or(std::vector<std::uint16_t>{});
  }
  // A device that does not list its parameters is asked for the common ones all the same.
  const auto supports = [&](std::uint16_t p) {
    return supported.empty() || std::find(supported.begin(), supported.end(), p) != supported.end();
  };
  const auto text = [&](std::uint16_t p) -> std::optional<std::string> {
    const auto ans = get(p);
    if (ans.outcome != rdm::RdmOutcome::Ack) return std::nullopt;
    return rdm::ParseTextParameter(ans.data);
  };
  // Checking the list first saves a round trip, and for a device that stays silent on unknown PIDs
  // it saves a timeout for each try.
  const auto manufacturer = supports(pid::kManufacturerLabel) ? text(pid::kManufacturerLabel) : std::nullopt;
  const auto model =
      supports(pid::kDeviceModelDescription) ? text(pid::kDeviceModelDescription) : std::nullopt;
  const auto label = supports(pid::kDeviceLabel) ? text(pid::kDeviceLabel) : std::nullopt;
  const auto software = text(pid::kSoftwareVersionLabel);  // required of every device
  struct Sensor {
    std::optional<rdm::SensorDefinition> definition;
    std::optional<rdm::SensorValue> value;
  };
  std::vector<Sensor> sensors;
  // Sensors are numbered from 0: a count of 3 asks for 0, 1 and 2. An entry is added even if both
  // requests fail, because the position in the vector is later printed as the sensor's number.
  for (int s = 0; s < info->sensor_count; ++s) {
    Sensor sensor;
    const auto n = static_cast<std::uint8_t>(s);
    if (supports(pid::kSensorDefinition)) {
      if (const auto d = get(pid::kSensorDefinition, {n}); d.outcome == rdm::RdmOutcome::Ack) {
        sensor.definition = rdm::ParseSensorDefinition(d.data);
      }
    }
    // Asked without consulting the parameter list and independently of the definition, so a
    // reading can be shown for a sensor whose name and unit are unknown.
    if (const auto v = get(pid::kSensorValue, {n}); v.outcome == rdm::RdmOutcome::Ack) {
      sensor.value = rdm::ParseSensorValue(v.data);
    }
    sensors.push_back(sensor);
  }
  std::vector<rdm::StatusMessage> status;
  // No support, a refusal, an unreadable answer and no messages at all end in the same empty list;
  // the output does not tell them apart.
  if (supports(pid::kStatusMessages)) {
    if (const auto m = get(pid::kStatusMessages, {rdm::e120::status_type::kAdvisory});
        m.outcome == rdm::RdmOutcome::Ack) {
      status = rdm::ParseStatusMessages(m.data).value_or(std::vector<rdm::StatusMessage>{});
    }
  }
  // Yields nullopt if the PID is not listed, not acknowledged or not parsed. The hours are then
  // omitted from the output altogether, unlike a missing label, which keeps its field.
  const auto counter = [&](std::uint16_t p) -> std::optional<std::uint32_t> {
    if (!supports(p)) return std::nullopt;
    const auto ans = get(p);
    return ans.outcome == rdm::RdmOutcome::Ack ? rdm::ParseCounter32(ans.data) : std::nullopt;
  };
  const auto device_hours = counter(pid::kDeviceHours);
  const auto lamp_hours = counter(pid::kLampHours);

  // Appends the unit to the number without scaling it: a value of 25 with prefix symbol m and unit
  // symbol V reads 25 mV. Without a definition, or with no symbols, the bare number remains.
  const auto value_text = [](std::int16_t v, const std::optional<rdm::SensorDefinition>& d) {
    std::string t = std::to_string(v);
    if (d) {
      const std::string unit =
          std::string(rdm::SensorPrefixSymbol(d->prefix)) + std::string(rdm::SensorUnitSymbol(d->unit));
      if (!unit.empty()) t += " " + unit;
    }
    return t;
  };
  if (a.format == OutputFormat::Json) {
    const Json di = DeviceInfoJson(*info);
    const auto opt_text = [](const std::optional<std::string>& t) { return t ? Json(*t) : Json{}; };
    Json params = Json::Array{};
    for (const std::uint16_t p : supported) params.Push(static_cast<int>(p));
    Json sensor_list = Json::Array{};
    for (std::size_t s = 0; s < sensors.size(); ++s) {
      const Sensor& x = sensors[s];
      Json o;
      o.Add("number", static_cast<int>(s));
      if (x.definition) {
        const rdm::SensorDefinition& d = *x.definition;
        o.Add("name", d.description)
            .Add("type", std::string(rdm::SensorTypeName(d.type)))
            .Add("unit", std::string(rdm::SensorUnitName(d.unit)))
            .Add("prefix", std::string(rdm::SensorPrefixName(d.prefix)))
            .Add("range", Json(Json::Array{d.range_min, d.range_max}))
            .Add("normal", Json(Json::Array{d.normal_min, d.normal_max}));
      } else {
        o.Add("name", Json{})
            .Add("type", Json{})
            .Add("unit", Json{})
            .Add("prefix", Json{})
            .Add("range", Json{})
            .Add("normal", Json{});
      }
      // A parsed sensor value has lowest, highest and recorded members whether or not the sensor
      // keeps them. They are shown only if the definition says so; with no definition they are
      // withheld, because their numbers could not be told from real readings.
      const bool keeps_lh = x.definition && x.definition->KeepsLowestHighest();
      const bool keeps_rec = x.definition && x.definition->KeepsRecordedValue();
      o.Add("value", x.value ? Json(x.value->present) : Json{})
          .Add("lowest", x.value && keeps_lh ? Json(x.value->lowest) : Json{})
          .Add("highest", x.value && keeps_lh ? Json(x.value->highest) : Json{})
          .Add("recorded", x.value && keeps_rec ? Json(x.value->recorded) : Json{});
      sensor_list.Push(o);
    }
    Json status_list = Json::Array{};
    for (const rdm::StatusMessage& m : status) {
      status_list.Push(Json(Json::Object{})
                           .Add("sub_device", static_cast<int>(m.sub_device))
                           .Add("type", std::string(rdm::StatusTypeName(m.type)))
                           .Add("id", static_cast<int>(m.id))
                           .Add("data1", static_cast<int>(m.data1))
                           .Add("data2", static_cast<int>(m.data2))
                           .Add("text", rdm::StatusMessageText(m.id, m.data1, m.data2)));
    }
    Json o;
    o.Add("uid", rdm::UidText(a.uid))
        .Add("device_info", di)
        .Add("manufacturer", opt_text(manufacturer))
        .Add("model", opt_text(model))
        .Add("label", opt_text(label))
        .Add("software_version", opt_text(software))
        .Add("supported_parameters", params)
        .Add("sensors", sensor_list)
        .Add("status_messages", status_list);
    // These keys exist only when the device gave a count, so a reader of the JSON must allow for
    // their absence.
    if (device_hours) o.Add("device_hours", static_cast<std::int64_t>(*device_hours));
    if (lamp_hours) o.Add("lamp_hours", static_cast<std::int64_t>(*lamp_hours));
    out << o.Dump();
    return 0;
  }
  // The text form serves both the Table and Csv formats; only JSON has a branch of its own here.
  std::vector<Row> rows = {
      {"uid", rdm::UidText(a.uid)},
      {"manufacturer", manufacturer.value_or("")},
      {"model", model.value_or("")},
      {"label", label.value_or("")},
      {"software version", software.value_or("")},
      {"protocol version", std::to_string(info->protocol_major) + "." + std::to_string(info->protocol_minor)},
      {"model id", Hex16(info->model_id)},
      {"product category", Hex16(info->product_category)},
      {"software version id", std::to_string(info->software_version_id)},
      {"footprint", std::to_string(info->footprint)},
      {"personality",
       std::to_string(info->current_personality) + " of " + std::to_string(info->personality_count)},
      {"start address", std::to_string(info->start_address)},
      {"sub-devices", std::to_string(info->sub_device_count)},
      {"sensors", std::to_string(info->sensor_count)},
  };
  if (device_hours) rows.push_back({"device hours", std::to_string(*device_hours)});
  if (lamp_hours) rows.push_back({"lamp hours", std::to_string(*lamp_hours)});
  std::string params;
  for (const std::uint16_t p : supported) {
    const std::string_view n = rdm::PidNameOf(p);
    // Joins the parameters with single spaces into one cell, by name where one is known and in hex
    // otherwise. The JSON form lists the plain numbers instead.
    params += (params.empty() ? "" : " ") + (n.empty() ? Hex16(p) : std::string(n));
  }
  rows.push_back({"supported parameters", params});
  out << AlignedTable({"FIELD", "VALUE"}, rows);
  if (!sensors.empty()) {
    std::vector<Row> srows;
    for (std::size_t s = 0; s < sensors.size(); ++s) {
      const Sensor& x = sensors[s];
      const auto& d = x.definition;
      // The same rule as in the JSON form: without a definition that promises them, lowest and
      // highest stay blank. The recorded value has no column in this table.
      const bool keeps_lh = d && d->KeepsLowestHighest();
      srows.push_back({std::to_string(s), d ? d->description : "",
                       d ? std::string(rdm::SensorTypeName(d->type)) : "",
                       x.value ? value_text(x.value->present, d) : "",
                       x.value && keeps_lh ? value_text(x.value->lowest, d) : "",
                       x.value && keeps_lh ? value_text(x.value->highest, d) : "",
                       d ? std::to_string(d->normal_min) + ".." + std::to_string(d->normal_max) : ""});
    }
    out << "\n" << AlignedTable({"SENSOR", "NAME", "TYPE", "VALUE", "LOWEST", "HIGHEST", "NORMAL"}, srows);
  }
  // Printed as a separate table after a blank line, and left out entirely when there are no
  // messages, as with the sensors.
  if (!status.empty()) {
    std::vector<Row> mrows;
    for (const rdm::StatusMessage& m : status) {
      mrows.push_back({std::to_string(m.sub_device), std::string(rdm::StatusTypeName(m.type)), Hex16(m.id),
                       rdm::StatusMessageText(m.id, m.data1, m.data2)});
    }
    out << "\n" << AlignedTable({"SUB-DEVICE", "STATUS", "ID", "MESSAGE"}, mrows);
  }
  return 0;
}

}  // namespace

// The one place where a failed send is caught: a SendError from any handler ends the command with
// status 1, and whatever was already printed stays. Other exceptions pass through to the caller.
int RunCommand(const Arguments& a, Network& net, std::ostream& out, std::ostream& err) {
  try {
    switch (a.command) {
      case CommandKind::Nodes:
        return RunNodes(a, net, out, err);
      case CommandKind::Locate:
        return RunLocate(a, net, out, err);
      case CommandKind::SetUniverses:
        return RunSetUniverses(a, net, out, err);
      case CommandKind::RdmDiscover:
        return RunDiscover(a, net, out, err);
      case CommandKind::RdmInfo:
        return RunInfo(a, net, out, err);
      case CommandKind::RdmGet:
      case CommandKind::RdmSet:
      case CommandKind::RdmIdentify:
        return RunGetSet(a, net, out, err);
      case CommandKind::SetIp:
        return RunSetIp(a, net, out, err);
      // Nothing is sent or printed for Help here; a caller that wants the usage text shown must
      // print it itself.
      case CommandKind::Help:
        return 0;
    }
  } catch (const platform::SendError& e) {
    err << "lumivane-cli: cannot send: " << e.what() << "\n";
    return 1;
  }
  // Reached only if the command holds a value outside the enumeration, since each case above
  // returns. It counts as a failure.
  return 1;
}

}  // namespace lumivane::cli

// A node's RDM side: ArtTodRequest and ArtTodControl answered with the table of the addressed output, ArtRdm
// handed to the fixture it names on that output's line and the fixture's answer carried back in ArtRdm.
#include <algorithm>

#include "nodesim/artnet_header.h"
#include "nodesim/byte_io.h"
#include "nodesim/rdm_layout.h"
#include "nodesim/sim_node.h"
#include "nodesim/tod_packet.h"

namespace nodesim {
namespace {

// Joins the Net byte and the Sub-Net/Universe byte into one Port-Address: Net 1 with address byte
// 0x02 gives 0x0102, universe 258. Bits outside the Net mask are dropped, so they cannot keep an
// address from matching. Both callers check the datagram's length before they read through it.
std::uint16_t PortAddressAt(std::span<const std::uint8_t> bytes, std::size_t net_at, std::size_t address_at) {
  return static_cast<std::uint16_t>(((GetU8(bytes, net_at) & artnet::dmx::kNetMask) << 8) |
                                    GetU8(bytes, address_at));
}

std::string OutputText(std::uint16_t port_address, std::size_t port) {
  return "universe " + std::to_string(port_address) + " (port " + PortLetter(port) + ")";
}

// E1.20: FFFF:FFFFFFFF reaches every device, mmmm:FFFFFFFF every device of manufacturer mmmm.
bool Reaches(std::uint64_t destination, std::uint64_t uid) {
  if (destination == uid) return true;
  // From here only a broadcast can match, and that needs all 32 device bits set.
  if ((destination & 0xFFFFFFFF) != rdm::kBroadcastDeviceId) return false;
  const std::uint64_t manufacturer = destination >> 32;
  // 4C56:FFFFFFFF reaches 4C56:00010001, since both upper halves are 0x4C56, but not a fixture of
  // another manufacturer.
  return manufacturer == 0xFFFF || manufacturer == uid >> 32;
}

// Looks at the device half alone, so it holds for both broadcast forms. OnRdm uses it to keep
// fixtures quiet: E1.20 has no response to a broadcast GET or SET.
bool IsBroadcast(std::uint64_t destination) { return (destination & 0xFFFFFFFF) == rdm::kBroadcastDeviceId; }

}  // namespace

// Sends the whole table of one output to `to` and returns the text its caller puts in the log
// line. `port` counts from 0 and indexes fixtures_, while the packet's port field counts from 1. A
// table too long for one packet goes out in several, at 200 UIDs each: 450 UIDs need three.
std::string SimNode::SendTod(std::size_t port, Ipv4Address to, Reaction& reaction) const {
  std::vector<std::uint64_t> uids;
  for (const RdmFixture& fixture : fixtures_[port]) uids.push_back(fixture.Uid());
  const TodBlockHeader header{static_cast<std::uint8_t>(port + 1), settings_.PortAddress(port),
                              rdm::tod_data::kTodFull, tod_trailer_};
  const auto packets = BuildTodData(header, uids);
  std::string text;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const std::string sent = Answer("ArtTodData", packets[i], to, 0, reaction);
    // Every block is sent, but only the first one's text is kept; the UID total and packet count
    // added below stand for the rest.
    if (i == 0) text += sent;
  }
  text += ", " + std::to_string(uids.size()) + " UIDs";
  if (packets.size() > 1) text += " in " + std::to_string(packets.size()) + " packets";
  if (!tod_trailer_) text += " (no trailer)";
  return text;
}

void SimNode::OnTodRequest(const Received& datagram, Reaction& reaction) {
  namespace layout = rdm::tod_request;
  const std::string line = PacketLine("ArtTodRequest", datagram);
  // The fixed part ends with AdCount at offset 23, so 24 bytes are the least that can be read.
  // Exactly 24 is accepted: count is then 0 and no output matches.
  if (datagram.bytes.size() < layout::kAddress) {
    reaction.lines.push_back({LineKind::kPacket, line + ": " + std::to_string(datagram.bytes.size()) +
                                                     " bytes, shorter than " +
                                                     std::to_string(layout::kAddress) + "; ignored"});
    return;
  }
  const std::uint8_t command = GetU8(datagram.bytes, layout::kCommand);
  if (command != layout::kTodFull) {
    reaction.lines.push_back(
        {LineKind::kPacket, line + ": command " + std::to_string(command) + " unknown; ignored"});
    return;
  }
  // AdCount says how many addresses follow; only those the datagram really carries are read.
  const std::size_t count = std::min({static_cast<std::size_t>(GetU8(datagram.bytes, layout::kAdCount)),
                                      layout::kMaxAddresses, datagram.bytes.size() - layout::kAddress});
  const std::uint8_t net = GetU8(datagram.bytes, layout::kNet) & artnet::dmx::kNetMask;
  bool answered = false;
  // The loop runs over the outputs, not over the addresses asked for. An address listed twice
  // therefore brings one table per output, and two outputs set to the same Port-Address both
  // answer.
  for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
    const std::uint16_t address = settings_.PortAddress(port);
    bool asked = false;
    for (std::size_t i = 0; i < count; ++i) {
      // All addresses in the request share its one Net: with Net 1, the bytes 00 and 05 ask for
      // universes 256 and 261.
      asked = asked || address == ((net << 8) | GetU8(datagram.bytes, layout::kAddress + i));
    }
    if (!asked) continue;
    answered = true;
    reaction.lines.push_back({LineKind::kPacket, line + " " + OutputText(address, port) + " " +
                                                     SendTod(port, datagram.from, reaction)});
  }
  if (!answered) {
    reaction.lines.push_back({LineKind::kDetail, line + " for " + std::to_string(count) +
                                                     " addresses of Net " + std::to_string(net) +
                                                     " -> no output of this node"});
  }
}

// Unlike OnTodRequest this carries a single Port-Address, but every output set to it still sends
// its table.
void SimNode::OnTodControl(const Received& datagram, Reaction& reaction) {
  namespace layout = rdm::tod_control;
  const std::string line = PacketLine("ArtTodControl", datagram);
  if (datagram.bytes.size() < layout::kMinSize) {
    reaction.lines.push_back({LineKind::kPacket, line + ": " + std::to_string(datagram.bytes.size()) +
                                                     " bytes, shorter than " +
                                                     std::to_string(layout::kMinSize) + "; ignored"});
    return;
  }
  const std::uint16_t wanted = PortAddressAt(datagram.bytes, layout::kNet, layout::kAddress);
  bool answered = false;
  for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
    if (settings_.PortAddress(port) != wanted) continue;
    answered = true;
    reaction.lines.push_back({LineKind::kPacket, line + " " + OutputText(wanted, port) + " " +
                                                     SendTod(port, datagram.from, reaction)});
  }
  if (!answered) {
    reaction.lines.push_back(
        {LineKind::kDetail, line + " universe " + std::to_string(wanted) + " -> no output of this node"});
  }
}

// Finds the fixtures by Port-Address and destination UID, lets each one handle the request, and
// wraps its message in a new ArtRdm to the sender. Whether the RDM message itself is well formed
// is left to RdmFixture::Handle.
void SimNode::OnRdm(const Received& datagram, Reaction& reaction) {
  namespace layout = rdm::art_rdm;
  namespace msg = rdm::message;
  const std::string line = PacketLine("ArtRdm", datagram);
  // At least 48 bytes are needed: 24 before the message, its 23 header bytes and one more. That
  // covers the destination UID read below.
  if (datagram.bytes.size() <= layout::kMessage + msg::kData) {
    reaction.lines.push_back({LineKind::kPacket, line + ": " + std::to_string(datagram.bytes.size()) +
                                                     " bytes, too short for an RDM message; ignored"});
    return;
  }
  const std::uint16_t wanted = PortAddressAt(datagram.bytes, layout::kNet, layout::kAddress);
  const auto request = datagram.bytes.subspan(layout::kMessage);
  std::uint64_t destination = 0;
  // The UID travels high byte first: 4C 56 00 01 00 01 becomes 0x4C5600010001.
  for (std::size_t k = 0; k < msg::kUidSize; ++k)
    destination = destination << 8 | GetU8(request, msg::kDestination + k);

  bool reached = false;
  for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
    if (settings_.PortAddress(port) != wanted) continue;
    for (RdmFixture& fixture : fixtures_[port]) {
      if (!Reaches(destination, fixture.Uid())) continue;
      reached = true;
      // Called for broadcasts too, so a broadcast SET takes effect in each fixture it reaches and
      // only the reply is left out. The fixture must be a mutable reference because Handle changes
      // its settings and queue. The datagram's time decides whether a deferred answer is ready.
      FixtureAnswer answer = fixture.Handle(request, datagram.now_ms);
      std::string text =
          line + " " + OutputText(wanted, port) + " to " + UidText(fixture.Uid()) + ": " + answer.summary;
      // No message means the fixture stays silent; its summary is still logged.
      if (answer.message && !IsBroadcast(destination)) {
        // Filled with zeros, so bytes that no Put call below writes go out as 0.
        std::vector<std::uint8_t> reply(layout::kMessage + answer.message->size(), 0);
        artnet::PutHeader(reply, artnet::OpCode::kRdm);
        PutU8(reply, layout::kRdmVer, layout::kRdmVersion);
        PutU8(reply, layout::kNet, static_cast<std::uint8_t>(wanted >> 8));
        PutU8(reply, layout::kCommand, 0);
        PutU8(reply, layout::kAddress, static_cast<std::uint8_t>(wanted & 0xFF));
        PutBytes(reply, layout::kMessage, *answer.message);
        // The fixture's delay goes along with the reply, which is how a late fixture's answer is
        // held back.
        const std::string sent = Answer("ArtRdm", std::move(reply), datagram.from, answer.delay_ms, reaction);
        // The summary already tells what was answered, so Answer's text is added only when it
        // reports that nothing went out.
        if (sent.find("no answer") != std::string::npos) text += " " + sent;
      }
      reaction.lines.push_back({LineKind::kPacket, std::move(text)});
      // Changes follow the packet line, so the log shows the request before its effect.
      for (const std::string& change : answer.changes) {
        reaction.lines.push_back({LineKind::kChange, "node " + std::to_string(number_) + ": fixture " +
                                                         UidText(fixture.Uid()) + " " + change});
      }
    }
  }
  // Also the case when no output here has the wanted Port-Address, not only when the UID is
  // unknown on the line.
  if (!reached) {
    reaction.lines.push_back({LineKind::kDetail, line + " universe " + std::to_string(wanted) + " to " +
                                                     UidText(destination) + " -> no such fixture here"});
  }
}

}  // namespace nodesim

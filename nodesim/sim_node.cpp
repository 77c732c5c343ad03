/*
 * Turns one Art-Net datagram into a Reaction: the lines to print and the datagrams to send, none
 * of which is sent here. Handle checks the packet ID, finds the OpCode in a table and calls its
 * handler. ArtAddress and ArtIpProg change the settings in place first and build the reply
 * afterwards, so the reply carries the new values. Poll replies draw on state that other handlers
 * leave behind, such as the report, the indicators and the outputs. The node's fault is applied on
 * the way out, by cutting, delaying, doubling or withholding the answer.
 */
#include "nodesim/sim_node.h"

#include <algorithm>
#include <optional>

#include "nodesim/address_program.h"
#include "nodesim/artnet_header.h"
#include "nodesim/byte_io.h"
#include "nodesim/ip_prog.h"
#include "nodesim/poll_reply.h"

namespace nodesim {
namespace {

// Writes the lowest `digits` hex digits, highest first, with leading zeros kept. For value 0x2000
// and 4 digits the shifts are 12, 8, 4 and 0, which gives "0x2000"; value 5 with 2 digits gives
// "0x05". Digits above the asked width are dropped.
std::string HexText(unsigned value, int digits) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
  return text;
}

struct IndicatorCommand {
  std::uint8_t command;
  std::uint8_t status1_bits;
  std::string_view name;
};

// Read in both directions: from a command to its status bits, and from the bits back to a name for
// the change line. A new indicator command needs only a row here.
constexpr std::array<IndicatorCommand, 3> kIndicatorCommands{{
    {artnet::address::kAcLedNormal, artnet::poll_reply::kStatus1IndicatorNormal, "normal"},
    {artnet::address::kAcLedMute, artnet::poll_reply::kStatus1IndicatorMute, "mute"},
    {artnet::address::kAcLedLocate, artnet::poll_reply::kStatus1IndicatorLocate, "locate"},
}};

// An empty result tells OnAddress that the command is not about the indicators, which differs from
// a command whose bits are 0.
std::optional<std::uint8_t> IndicatorsFor(std::uint8_t command) {
  for (const IndicatorCommand& entry : kIndicatorCommands) {
    if (entry.command == command) return entry.status1_bits;
  }
  return std::nullopt;
}

std::string IndicatorName(std::uint8_t status1_bits) {
  for (const IndicatorCommand& entry : kIndicatorCommands) {
    if (entry.status1_bits == status1_bits) return std::string(entry.name);
  }
  return "unknown";
}

}  // namespace

// The same settings fill both copies: settings_ changes with programming, while defaults_ stays as
// the source for resets. The four DmxPort entries go with kPortCount; a smaller count would not
// compile. Nodes given the same seed draw the same series of delays.
SimNode::SimNode(unsigned number, const NodeSettings& settings, Fault fault, ReplyTiming timing,
                 DmxReportPolicy dmx_report, std::uint32_t seed)
    : number_(number),
      defaults_(settings),
      settings_(settings),
      fault_(fault),
      timing_(timing),
      outputs_{DmxPort(dmx_report), DmxPort(dmx_report), DmxPort(dmx_report), DmxPort(dmx_report)},
      random_(seed) {}

// The table has static storage, so the span stays valid after the return. Handle takes the first
// match, so a second entry for the same OpCode would never be reached.
std::span<const SimNode::OpHandler> SimNode::Handlers() {
  static constexpr std::array<OpHandler, 9> kHandlers{{
      {artnet::OpCode::kPoll, &SimNode::OnPoll},
      {artnet::OpCode::kAddress, &SimNode::OnAddress},
      {artnet::OpCode::kIpProg, &SimNode::OnIpProg},
      {artnet::OpCode::kDmx, &SimNode::OnDmx},
      {artnet::OpCode::kTodRequest, &SimNode::OnTodRequest},
      {artnet::OpCode::kTodControl, &SimNode::OnTodControl},
      {artnet::OpCode::kRdm, &SimNode::OnRdm},
      {artnet::OpCode::kIapStart, &SimNode::OnIapStart},
      {artnet::OpCode::kIapData, &SimNode::OnIapData},
  }};
  return kHandlers;
}

// `at` throws on a bad port before anything is changed. The report holds one event at a time: a
// second short or a later name change replaces this text, while the port's own flag stays set.
void SimNode::SetOutputShort(std::size_t port) {
  output_short_.at(port) = true;
  report_code_ = artnet::poll_reply::kRcDmxShort;
  report_text_ = std::string("DMX output short on port ") + PortLetter(port);
}

bool SimNode::HasFixtures() const {
  return std::any_of(fixtures_.begin(), fixtures_.end(),
                     [](const std::vector<RdmFixture>& line) { return !line.empty(); });
}

// Uses the current address, so the text changes as soon as the settings do. A handler that builds
// its line before applying a change names the node by its old address.
std::string SimNode::Label() const {
  return "node " + std::to_string(number_) + " " + settings_.ip.ToString();
}

Reaction SimNode::Handle(const Received& datagram) {
  Reaction reaction;
  if (!artnet::HasPacketId(datagram.bytes)) {
    reaction.lines.push_back({LineKind::kDetail, Label() + ": " + std::to_string(datagram.bytes.size()) +
                                                     " bytes from " + datagram.from.ToString() +
                                                     " without the Art-Net ID; dropped"});
    return reaction;
  }
  const std::uint16_t opcode = artnet::GetOpCode(datagram.bytes);
  const auto handlers = Handlers();
  // Compared as plain numbers, because the value on the wire may match none of the enumerators.
  const auto entry = std::find_if(handlers.begin(), handlers.end(), [opcode](const OpHandler& candidate) {
    return static_cast<std::uint16_t>(candidate.opcode) == opcode;
  });
  if (entry == handlers.end()) {
    reaction.lines.push_back({LineKind::kDetail, Label() + ": OpCode " + HexText(opcode, 4) + " from " +
                                                     datagram.from.ToString() + " not handled"});
    return reaction;
  }
  (this->*(entry->handler))(datagram, reaction);
  return reaction;
}

// A different protocol version is only noted in the line; the handlers here go on with the packet
// all the same.
std::string SimNode::PacketLine(std::string_view name, const Received& datagram) const {
  std::string line = Label() + ": " + std::string(name) + " from " + datagram.from.ToString();
  const std::uint16_t version = artnet::GetProtocolVersion(datagram.bytes);
  if (version != artnet::kProtocolVersion) line += " (ProtVer " + std::to_string(version) + ")";
  return line;
}

// Names the node by number alone, since the change being told may be to the very address that
// Label would show. Callers add the packet line first, so the cause is printed above its effects.
void SimNode::AddChanges(const std::vector<std::string>& changes, Reaction& reaction) const {
  for (const std::string& change : changes) {
    reaction.lines.push_back({LineKind::kChange, "node " + std::to_string(number_) + ": " + change});
  }
}

// Not a plain getter: each call counts one more reply, and the first carries 1. AnswerPollReply
// calls it before the fault is looked at, so a silent node counts the replies it withholds, and
// both copies from a doubling node carry the same count.
std::vector<std::uint8_t> SimNode::NextPollReply() {
  PollReplyStatus status;
  for (std::size_t port = 0; port < artnet::kPortCount; ++port)
    status.output_has_data[port] = outputs_[port].HasData();
  status.output_short = output_short_;
  status.reply_count = ++poll_replies_;
  status.indicators = indicators_;
  status.rdm = HasFixtures();
  status.report_code = report_code_;
  status.report_text = report_text_;
  const PollReplyPacket packet = BuildPollReply(settings_, status);
  std::size_t size = packet.size();
  // The smaller size wins, so a cut length beyond the packet leaves it whole.
  if (fault_ == Fault::kTruncated) size = std::min(size, timing_.truncated_size);
  return {packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Queues the answer and returns the end of the packet line, so the log tells what really went out.
// Silence returns before anything is queued.
std::string SimNode::Answer(std::string_view name, std::vector<std::uint8_t> bytes, Ipv4Address to,
                            unsigned delay_ms, Reaction& reaction) const {
  if (fault_ == Fault::kSilent) return "-> no answer (silent)";
  std::string text = "-> " + std::string(name);
  if (fault_ == Fault::kTwice) {
    // Copies the bytes, because the push below moves them out; the two must stay in this order or
    // the first datagram would be empty. Both copies get the same delay.
    reaction.sends.push_back({bytes, to, delay_ms});
    text += " twice (twice)";
  }
  reaction.sends.push_back({std::move(bytes), to, delay_ms});
  return text;
}

std::string SimNode::AnswerPollReply(Ipv4Address to, unsigned delay_ms, Reaction& reaction) {
  std::vector<std::uint8_t> reply = NextPollReply();
  // Taken before the move below, after which `reply` no longer tells its length.
  const std::size_t size = reply.size();
  std::string text = Answer("ArtPollReply", std::move(reply), to, delay_ms, reaction);
  if (fault_ == Fault::kTruncated) text += " cut to " + std::to_string(size) + " bytes (truncated)";
  if (fault_ == Fault::kLate) text += " after " + std::to_string(delay_ms) + " ms (late)";
  return text;
}

void SimNode::OnPoll(const Received& datagram, Reaction& reaction) {
  namespace layout = artnet::poll;
  std::string line = PacketLine("ArtPoll", datagram);
  if (datagram.bytes.size() < layout::kMinSize) {
    reaction.lines.push_back({LineKind::kPacket, line + ": " + std::to_string(datagram.bytes.size()) +
                                                     " bytes, too short; ignored"});
    return;
  }
  const std::uint8_t flags = GetU8(datagram.bytes, layout::kFlags);
  // A poll that sets the flag but is too short to hold both bounds is answered like an untargeted
  // one.
  if ((flags & layout::kFlagTargetedMode) != 0 && datagram.bytes.size() >= layout::kTargetedSize) {
    const std::uint16_t top = GetU16Be(datagram.bytes, layout::kTargetPortAddressTop);
    const std::uint16_t bottom = GetU16Be(datagram.bytes, layout::kTargetPortAddressBottom);
    bool in_range = false;
    for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
      const std::uint16_t address = settings_.PortAddress(port);
      // Both bounds count as inside, and one matching port is enough. With bottom 2 and top 5, a
      // port at address 5 makes the node answer; with top below bottom no port can match and the
      // node stays quiet.
      in_range = in_range || (address >= bottom && address <= top);
    }
    if (!in_range) {
      reaction.lines.push_back({LineKind::kPacket, line + " targeted at " + std::to_string(bottom) + ".." +
                                                       std::to_string(top) + " -> not for this node"});
      return;
    }
  }
  // A late node waits its fixed time and ignores the jitter. Otherwise the draw includes both
  // ends, so a maximum of 20 gives 0 to 20 ms. With a maximum of 0 nothing is drawn and the reply
  // goes out at once.
  unsigned delay_ms = 0;
  if (fault_ == Fault::kLate) {
    delay_ms = timing_.late_ms;
  } else if (timing_.max_jitter_ms > 0) {
    delay_ms = std::uniform_int_distribution<unsigned>(0, timing_.max_jitter_ms)(random_);
  }
  line += " " + AnswerPollReply(datagram.from, delay_ms, reaction);
  reaction.lines.push_back({LineKind::kPacket, std::move(line)});
}

namespace {

// A request too short to hold its fields is not applied: its missing bytes would read as 0, "reset".
bool IgnoredAsShort(const Received& datagram, std::size_t min_size, const std::string& line,
                    Reaction& reaction) {
  // True means the request has been logged and the caller must return without touching the
  // settings.
  if (datagram.bytes.size() >= min_size) return false;
  reaction.lines.push_back({LineKind::kPacket, line + ": " + std::to_string(datagram.bytes.size()) +
                                                   " bytes, shorter than " + std::to_string(min_size) +
                                                   "; ignored"});
  return true;
}

}  // namespace

void SimNode::OnAddress(const Received& datagram, Reaction& reaction) {
  namespace layout = artnet::address;
  std::string line = PacketLine("ArtAddress", datagram);
  if (datagram.via_broadcast) line += " (broadcast)";
  if (IgnoredAsShort(datagram, layout::kMinSize, line, reaction)) return;
  // BindIndex 0 and 1 both mean the root node; a node without bound pages has nothing else.
  const std::uint8_t bind_index = GetU8(datagram.bytes, layout::kBindIndex);
  if (bind_index > 1) {
    reaction.lines.push_back({LineKind::kPacket, line + ": BindIndex " + std::to_string(bind_index) +
                                                     " is not this node; ignored"});
    return;
  }
  // Kept for comparison, as ApplyArtAddress writes straight into settings_.
  const NodeSettings before = settings_;
  std::vector<std::string> changes = ApplyArtAddress(datagram.bytes, defaults_, settings_);
  // Only a real change sets the report; programming the name it already has leaves the old report
  // standing. When one packet changes both names, the long name is tested second and its report is
  // the one that stays.
  if (settings_.short_name != before.short_name) {
    report_code_ = artnet::poll_reply::kRcShNameOk;
    report_text_ = "Short name programmed";
  }
  if (settings_.long_name != before.long_name) {
    report_code_ = artnet::poll_reply::kRcLoNameOk;
    report_text_ = "Long name programmed";
  }
  const std::uint8_t command = GetU8(datagram.bytes, layout::kCommand);
  if (const auto indicators = IndicatorsFor(command)) {
    // Compared before the assignment below, so the line can name the old state and a repeated
    // command adds no line.
    if (*indicators != indicators_) {
      changes.push_back("indicators " + IndicatorName(indicators_) + " -> " + IndicatorName(*indicators));
    }
    indicators_ = *indicators;
  } else if (command != layout::kCommandNone) {
    // An unknown command does not undo the names and addresses applied above, and the reply is
    // still sent.
    line += " (command " + HexText(command, 2) + " not supported)";
  }
  // Comes after all the changes, because the reply is built from the settings, indicators and
  // report as they now stand. It has no random delay.
  line += " " + AnswerPollReply(datagram.from, 0, reaction);
  reaction.lines.push_back({LineKind::kPacket, std::move(line)});
  AddChanges(changes, reaction);
}

void SimNode::OnIpProg(const Received& datagram, Reaction& reaction) {
  namespace layout = artnet::ip_prog;
  // Built before the new address is applied, so the line names the address the node had when the
  // request came.
  std::string line = PacketLine("ArtIpProg", datagram);
  if (datagram.via_broadcast) line += " (broadcast)";
  if (IgnoredAsShort(datagram, layout::kMinSize, line, reaction)) return;
  const std::uint8_t command = GetU8(datagram.bytes, layout::kCommand);
  line += " command " + HexText(command, 2);
  const std::vector<std::string> changes = ApplyIpProg(datagram.bytes, defaults_, settings_);
  // Must follow ApplyIpProg: the reply reports the settings in force after the command.
  const IpProgReplyPacket reply = BuildIpProgReply(settings_);
  line += " " + Answer("ArtIpProgReply", {reply.begin(), reply.end()}, datagram.from, 0, reaction);
  reaction.lines.push_back({LineKind::kPacket, std::move(line)});
  AddChanges(changes, reaction);
}

void SimNode::OnDmx(const Received& datagram, Reaction& reaction) {
  namespace layout = artnet::dmx;
  // Dropped without a line. The check also keeps the subtraction for `slots` below from wrapping
  // round, as the sizes are unsigned.
  if (datagram.bytes.size() < layout::kData) return;
  // Net forms the high byte and SubUni the low byte: Net 1 with SubUni 0x23 gives 0x123, which is
  // universe 291.
  const std::uint16_t address =
      static_cast<std::uint16_t>(((GetU8(datagram.bytes, layout::kNet) & layout::kNetMask) << 8) |
                                 GetU8(datagram.bytes, layout::kSubUni));
  const std::size_t declared = GetU16Be(datagram.bytes, layout::kLength);
  // The declared length is not relied on alone. A packet that declares 512 slots but brings only
  // 100 bytes after its header yields 100, so the span never runs past the datagram.
  const std::size_t slots = std::min({declared, datagram.bytes.size() - layout::kData, layout::kMaxSlots});
  const auto levels = datagram.bytes.subspan(layout::kData, slots);
  const std::uint8_t sequence = GetU8(datagram.bytes, layout::kSequence);
  for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
    // The search goes on after a match, because several ports may be set to the same universe and
    // each then takes the frame.
    if (settings_.PortAddress(port) != address) continue;
    // Take decides whether this frame deserves a line; the text is put together only then, which
    // matters at DMX frame rates.
    if (outputs_[port].Take(sequence, levels)) {
      reaction.lines.push_back({LineKind::kPacket, PacketLine("ArtDmx", datagram) + " universe " +
                                                       std::to_string(address) + " (port " +
                                                       PortLetter(port) + "): " + outputs_[port].Summary()});
    }
  }
}

}  // namespace nodesim

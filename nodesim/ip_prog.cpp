/*
 * Applies the Command byte of an ArtIpProg to a node's settings and builds the reply from them.
 * The bits are taken in a fixed order: programming enabled, DHCP, reset, then the single fields.
 * Changes go through two helpers that report a text only when the value differs. The reply shows
 * the settings as they stand, so it must be built after the command is applied to carry the new
 * values.
 */
#include "nodesim/ip_prog.h"

#include "nodesim/artnet_header.h"
#include "nodesim/byte_io.h"

namespace nodesim {
namespace {

namespace layout = artnet::ip_prog;
namespace reply = artnet::ip_prog_reply;

// The text is made before the field is overwritten, since it quotes the old value.
void SetAddress(const char* what, Ipv4Address value, Ipv4Address& field, std::vector<std::string>& changes) {
  if (value == field) return;
  changes.push_back(std::string(what) + " " + field.ToString() + " -> " + value.ToString());
  field = value;
}

void SetDhcp(bool value, bool& field, std::vector<std::string>& changes) {
  if (value == field) return;
  changes.push_back(std::string("DHCP ") + (field ? "on" : "off") + " -> " + (value ? "on" : "off"));
  field = value;
}

}  // namespace

std::vector<std::string> ApplyIpProg(std::span<const std::uint8_t> packet, const NodeSettings& defaults,
                                     NodeSettings& settings) {
  std::vector<std::string> changes;
  const std::uint8_t command = GetU8(packet, layout::kCommand);
  // Without this bit the other bits have no effect and the settings stay as they are.
  if ((command & layout::kEnableProgramming) == 0) return changes;

  // There is no DHCP server behind a simulated node: with DHCP on it keeps the address it has, as if
  // the lease gave it that one.
  if ((command & layout::kEnableDhcp) != 0) {
    // DHCP takes precedence: reset and program bits in the same packet are ignored.
    SetDhcp(true, settings.dhcp, changes);
    return changes;
  }
  // Programming without the DHCP bit means a static address from now on.
  SetDhcp(false, settings.dhcp, changes);
  // Reset comes before the single fields, so an address programmed in the same packet replaces the
  // default. The IP can then be reported twice, once for each step.
  if ((command & layout::kResetToDefaults) != 0) {
    SetAddress("IP", defaults.ip, settings.ip, changes);
    SetAddress("mask", defaults.mask, settings.mask, changes);
    SetAddress("gateway", defaults.gateway, settings.gateway, changes);
  }
  if ((command & layout::kProgramIp) != 0) {
    SetAddress("IP", Ipv4Address::FromBytes(packet, layout::kProgIp), settings.ip, changes);
  }
  if ((command & layout::kProgramMask) != 0) {
    SetAddress("mask", Ipv4Address::FromBytes(packet, layout::kProgSm), settings.mask, changes);
  }
  if ((command & layout::kProgramGateway) != 0) {
    SetAddress("gateway", Ipv4Address::FromBytes(packet, layout::kProgDg), settings.gateway, changes);
  }
  return changes;
}

IpProgReplyPacket BuildIpProgReply(const NodeSettings& settings) {
  // Zeroed first, so bytes that no call below writes go out as 0.
  IpProgReplyPacket packet{};
  const std::span<std::uint8_t> bytes(packet);
  artnet::PutHeader(bytes, artnet::OpCode::kIpProgReply);
  settings.ip.PutBytes(bytes, reply::kProgIp);
  settings.mask.PutBytes(bytes, reply::kProgSm);
  PutU16Be(bytes, reply::kProgPort, artnet::kUdpPort);
  PutU8(bytes, reply::kStatus, settings.dhcp ? reply::kStatusDhcpEnabled : 0);
  settings.gateway.PutBytes(bytes, reply::kProgDg);
  return packet;
}

}  // namespace nodesim

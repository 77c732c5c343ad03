/*
 * Sorts Port-Addresses into groups that each fit one request packet, then writes a group out as a
 * datagram. A group made by the first function always satisfies the address limit the second one
 * checks.
 */
#include "rdm/art_tod_request.h"

#include <algorithm>

#include "artnet/artnet_protocol.h"
#include "artnet/packet_id.h"
#include "artnet/port_address.h"

namespace lumivane::rdm {

std::vector<TodRequestGroup> TodRequestGroups(std::span<const std::uint16_t> port_addresses) {
  std::vector<TodRequestGroup> groups;
  for (const std::uint16_t pa : port_addresses) {
    const PortAddressBytes b = SplitPortAddress(pa);
    // The search covers full groups too, so a repeat is still found after its group has filled up.
    // Port-Address 0x0123 is looked up as net 0x01, address 0x23.
    const bool asked = std::any_of(groups.begin(), groups.end(), [&](const TodRequestGroup& g) {
      return g.net == b.net &&
             std::find(g.addresses.begin(), g.addresses.end(), b.sub_uni) != g.addresses.end();
    });
    if (asked) continue;
    // A 33rd address on one Net finds no group with room and opens a second one for the same Net.
    const auto open = std::find_if(groups.begin(), groups.end(), [&](const TodRequestGroup& g) {
      return g.net == b.net && g.addresses.size() < tod_request::kMaxAddresses;
    });
    if (open != groups.end()) {
      open->addresses.push_back(b.sub_uni);
    } else {
      groups.push_back({b.net, {b.sub_uni}});
    }
  }
  return groups;
}

std::size_t PackArtTodRequest(const TodRequestGroup& group, std::span<std::uint8_t> out) {
  if (group.addresses.size() > tod_request::kMaxAddresses || out.size() < tod_request::kBytes) return 0;
  const std::span<std::uint8_t> p = out.first(tod_request::kBytes);
  PackArtNetHeader(artnet::OpCode::TodRequest, p);
  p[tod_request::kNet] = group.net;
  p[tod_request::kCommand] = tod_request::kTodFull;
  p[tod_request::kAdCount] = static_cast<std::uint8_t>(group.addresses.size());
  std::copy(group.addresses.begin(), group.addresses.end(), p.begin() + tod_request::kAddresses);
  return tod_request::kBytes;
}

}  // namespace lumivane::rdm

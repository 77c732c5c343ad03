// ArtIpProg as a node applies it, and the ArtIpProgReply it answers with.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nodesim/artnet_layout.h"
#include "nodesim/node_settings.h"

namespace nodesim {

using IpProgReplyPacket = std::array<std::uint8_t, artnet::ip_prog_reply::kSize>;

// Carries out the Command byte of an ArtIpProg of at least artnet::ip_prog::kMinSize bytes; "reset"
// brings back the address, mask and gateway of `defaults`. Returns one text per setting that changed.
std::vector<std::string> ApplyIpProg(std::span<const std::uint8_t> packet, const NodeSettings& defaults,
                                     NodeSettings& settings);

IpProgReplyPacket BuildIpProgReply(const NodeSettings& settings);

}  // namespace nodesim

// ArtAddress as a node applies it: Net, Sub-Net, output universes and names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nodesim/node_settings.h"

namespace nodesim {

// Applies the switch bytes and names of an ArtAddress of at least artnet::address::kMinSize bytes to
// `settings`; a switch byte 0 brings back the value of `defaults`. Returns one text per output whose
// Port-Address changed ("universe A 0 -> 291") and per name that changed.
std::vector<std::string> ApplyArtAddress(std::span<const std::uint8_t> packet, const NodeSettings& defaults,
                                         NodeSettings& settings);

}  // namespace nodesim

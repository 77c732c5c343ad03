// The nodes heard so far, as node discovery keeps them: record i is tree item i and MAC-selector
// entry i.
#pragma once

#include <array>
#include <cstdint>

#include "artnet/node_table.h"

namespace lumivane {

struct NodeDiscoveryState {
  std::array<NodeRecord, kNodeTableSize> NodeTable{};
  std::int32_t NodeCount = 0;
};

}  // namespace lumivane

// The RDM devices found behind the nodes: UID, the Port-Address they were reported on, and what their
// last DEVICE_INFO told.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumivane {

inline constexpr std::size_t kUidTableSize = 512;

struct UidEntry {
  std::uint64_t Uid = 0;  // 48 bits: manufacturer ID in 47..32, device ID in 31..0
  std::uint16_t PortAddress = 0;
  std::uint8_t IdentifyFlag = 0;
  std::uint16_t Footprint = 0;
  std::uint16_t StartSlot = 0;    // DMX start address minus one
  std::uint32_t NodeAddress = 0;  // host order: the node whose ArtTodData listed it; 0 when not known
};

}  // namespace lumivane

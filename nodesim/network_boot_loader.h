// A node's boot loader for the upgrade over Art-Net: OpIapStart with the marker starts it, OpIapData
// carries the header and the 512-byte blocks, numbered by the Sequence field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nodesim/boot_loader.h"

namespace nodesim {

namespace iap {
inline constexpr std::uint16_t kOpIapStart = 0x8678;
inline constexpr std::uint16_t kOpIapData = 0x8679;
inline constexpr std::size_t kSequence = 12;
inline constexpr std::size_t kSubUni = 14;
inline constexpr std::size_t kNet = 15;
inline constexpr std::size_t kLength = 16;  // payload bytes, high byte first
inline constexpr std::size_t kPayload = 18;
inline constexpr std::size_t kBlockSize = 512;
}  // namespace iap

struct NetworkBootLoader {
  bool active = false;  // the marker came; the node listens for an image
  ImageReceiver receiver{image_header::kKindNetwork, iap::kBlockSize, false};
  std::uint8_t next_sequence = 0;  // the Sequence the next block must carry
};

}  // namespace nodesim

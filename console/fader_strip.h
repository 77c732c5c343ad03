// What both windows' fader strips share: twelve vertical faders over a window of consecutive channels,
// each showing level 255 at the top (position 0) and level 0 at the bottom (position 255).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "artnet/artnet_protocol.h"

namespace lumivane::faders {

inline constexpr std::size_t kFaderCount = 12;
inline constexpr int kBottomPosition = 255;
inline constexpr int kLastWindowStart = static_cast<int>(artnet::dmx::kSlots - kFaderCount);  // 500

inline std::uint8_t LevelOfPosition(int position) {
  return static_cast<std::uint8_t>(kBottomPosition - std::clamp(position, 0, kBottomPosition));
}

inline int PositionOfLevel(std::uint8_t level) { return kBottomPosition - level; }

// The buffer element of fader k (0-based) for a window start; a start outside 0..500 is held inside it,
// so no fader ever stands beyond slot 512.
inline std::size_t SlotOf(int window_start, std::size_t k) {
  return static_cast<std::size_t>(std::clamp(window_start, 0, kLastWindowStart)) + k;
}

}  // namespace lumivane::faders

// The frame's own state: the periodic timer, the two column ratios the resize rule keeps, and the
// tick's count toward the next network-upgrade step.
#pragma once

#include <cstdint>

namespace lumivane {

// The ticks between two network-upgrade steps are this many times the speed index plus one.
inline constexpr std::uint32_t kTicksPerSpeedStep = 3;

struct FrameState {
  std::uint32_t TimerId = 0;  // 0 while no periodic timer runs
  float GridColumnRatio = 0;
  float SceneColumnRatio = 0;
  std::uint32_t TickCounter = 0;
};

}  // namespace lumivane

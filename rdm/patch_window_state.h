// The patch window's own state: its fader strip's channel window and the address map's drag and look.
#pragma once

#include <cstdint>

namespace lumivane {

struct PatchWindowState {
  int ChannelWindowStart = 0;
  std::uint16_t DragSlot = 0;
  std::uint16_t LastDragCell = 0;
  std::int32_t CellWidth = 18;
  std::int32_t CellHeight = 18;
  std::uint8_t AlternateLevel = 0;
};

}  // namespace lumivane

// What both windows' fader strips share: twelve vertical faders over a window of consecutive channels,
// each showing level 255 at the top (position 0) and level 0 at the bottom (position 255), with a level
// label above and a channel label below each fader and a bar that moves the channel window.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "artnet/artnet_protocol.h"
#include "vcl/comctrls.h"
#include "vcl/component.h"
#include "vcl/stdctrls.h"

namespace lumivane::faders {

inline constexpr std::size_t kFaderCount = 12;
inline constexpr int kTopPosition = 0;
inline constexpr int kBottomPosition = 255;
// Page Up/Down and a click on a fader's track move it by this many levels.
inline constexpr int kFaderPageSteps = 16;
inline constexpr int kLastWindowStart = static_cast<int>(artnet::dmx::kSlots - kFaderCount);  // 500

inline std::uint8_t LevelOfPosition(int position) {
  return static_cast<std::uint8_t>(kBottomPosition - std::clamp(position, kTopPosition, kBottomPosition));
}

inline int PositionOfLevel(std::uint8_t level) { return kBottomPosition - level; }

// The buffer element of fader k (0-based) for a window start; a start outside 0..500 is held inside it,
// so no fader ever stands beyond slot 512.
inline std::size_t SlotOf(int window_start, std::size_t k) {
  return static_cast<std::size_t>(std::clamp(window_start, 0, kLastWindowStart)) + k;
}

using Levels = std::span<const std::uint8_t, artnet::dmx::kSlots>;

// The controls of one window's strip, as that window holds them under their own names.
struct Strip {
  std::array<vcl::TScrollBar*, kFaderCount>& faders;  // ScrollBar1 .. ScrollBar12
  std::array<vcl::TLabel*, kFaderCount>& levels;      // Label_D1 .. Label_D12
  std::array<vcl::TLabel*, kFaderCount>& channels;    // Label_C1 .. Label_C12
  vcl::TScrollBar*& window;                           // ScrollBarDMX
};

// Where a window puts its strip; fader k stands at left + k * pitch.
struct StripLayout {
  int left = 0;
  int pitch = 0;
  int label_height = 0;
  int level_top = 0;
  int fader_top = 0;
  int fader_width = 0;
  int fader_height = 0;
  int channel_top = 0;
  int window_top = 0;
  int window_width = 0;
  int window_height = 0;
};

// Creates the strip's controls in the order the window's component list keeps: for each fader its
// level label, the fader and its channel label, then the channel-window bar.
void CreateStrip(vcl::TComponent& owner, vcl::TWinControl* parent, const StripLayout& layout,
                 const Strip& strip);

// The channel window's start as the bar stands, held within 0..500.
int WindowStart(const Strip& strip);
// The channel labels for a window start: 1-based channel numbers.
void ShowChannels(const Strip& strip, int window_start);
// Moves each fader to its channel's level; a fader that moves runs its change handler.
void ShowPositions(const Strip& strip, int window_start, Levels levels);
// The channel and level labels, without moving a fader.
void ShowLabels(const Strip& strip, int window_start, Levels levels);
// Every fader to one level, with its label.
void ShowAll(const Strip& strip, std::uint8_t level);

}  // namespace lumivane::faders

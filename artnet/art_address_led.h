// ArtAddress carrying only an indicator command (locate, normal, mute): every other field says "no
// change", so it never reprograms the node. Status1 bits 7-6 of the node's next ArtPollReply tell the
// indicators' state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumivane::artnet {

enum class LedCommand : std::uint8_t {
  Normal = 0x02,  // AcLedNormal
  Mute = 0x03,    // AcLedMute
  Locate = 0x04,  // AcLedLocate
};

namespace address_led {
inline constexpr std::uint8_t kRootBindIndex = 1;
}  // namespace address_led

// Writes the 108-byte ArtAddress (the length the windows send) at the start of `out` and returns its
// length; 0 when `out` is too small. Net, Sub-Net, SwIn and SwOut 0x7F, names empty, priority 255.
std::size_t PackArtAddressLed(LedCommand command, std::uint8_t bind_index, std::span<std::uint8_t> out);

enum class IndicatorState : std::uint8_t { Unknown = 0, Locate = 1, Mute = 2, Normal = 3 };

// Status1 bits 7-6.
IndicatorState IndicatorStateOf(std::uint8_t status1);

// "unknown", "locate", "mute", "normal".
std::string_view IndicatorStateName(IndicatorState state);

}  // namespace lumivane::artnet

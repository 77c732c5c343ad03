/*
 * Builds an indicator command by setting two fields of a no-change ArtAddress and leaving the
 * layout to PackArtAddress, and decodes the indicator state from a status byte.
 */
#include "artnet/art_address_led.h"

#include <array>

#include "artnet/art_node_config.h"
#include "artnet/artnet_protocol.h"

namespace lumivane::artnet {

namespace {
constexpr int kIndicatorShift = 6;
constexpr std::array<std::string_view, 4> kIndicatorNames{"unknown", "locate", "mute", "normal"};
}  // namespace

std::size_t PackArtAddressLed(LedCommand command, std::uint8_t bind_index, std::span<std::uint8_t> out) {
  // PackArtAddress takes the first 108 bytes without checking, so the size is tested here.
  if (out.size() < address::kBytes) return 0;
  ArtAddressFields fields;  // every field "no change"
  fields.bind_index = bind_index;
  fields.command = static_cast<std::uint8_t>(command);
  return PackArtAddress(fields, out);
}

IndicatorState IndicatorStateOf(std::uint8_t status1) {
  return static_cast<IndicatorState>(status1 >> kIndicatorShift);
}

std::string_view IndicatorStateName(IndicatorState state) {
  // The mask keeps the index within the four names whatever value was cast to the enum.
  return kIndicatorNames[static_cast<std::size_t>(state) & 3];
}

}  // namespace lumivane::artnet

#include "artnet/art_address_led.h"

#include <algorithm>
#include <array>

#include "artnet/artnet_protocol.h"
#include "artnet/packet_id.h"

namespace lumivane::artnet {

namespace {
constexpr int kIndicatorShift = 6;
constexpr std::array<std::string_view, 4> kIndicatorNames{"unknown", "locate", "mute", "normal"};
}  // namespace

std::size_t PackArtAddressLed(LedCommand command, std::uint8_t bind_index, std::span<std::uint8_t> out) {
  if (out.size() < address::kBytes) return 0;
  const std::span<std::uint8_t> p = out.first(address::kBytes);
  PackArtNetHeader(OpCode::Address, p);
  p[address::kNetSwitch] = address::kNoChange;
  p[address::kBindIndex] = bind_index;
  std::fill_n(p.begin() + address::kSwIn, address::kPorts, address::kNoChange);
  std::fill_n(p.begin() + address::kSwOut, address::kPorts, address::kNoChange);
  p[address::kSubSwitch] = address::kNoChange;
  p[address::kSwVideo] = address_led::kNoChangePriority;  // AcnPriority in Art-Net 4
  p[address::kCommand] = static_cast<std::uint8_t>(command);
  return address::kBytes;
}

IndicatorState IndicatorStateOf(std::uint8_t status1) {
  return static_cast<IndicatorState>(status1 >> kIndicatorShift);
}

std::string_view IndicatorStateName(IndicatorState state) {
  return kIndicatorNames[static_cast<std::size_t>(state) & 3];
}

}  // namespace lumivane::artnet

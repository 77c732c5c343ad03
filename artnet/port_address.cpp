/*
 * Packs and unpacks 15-bit Port-Addresses by shifting and masking. BoundPortAddress clamps
 * out-of-range values, whereas the split functions drop the high bits, so 32768 bounds to 32767
 * but splits to zeros.
 */
#include "artnet/port_address.h"

#include <algorithm>

#include "artnet/artnet_protocol.h"

namespace lumivane {

namespace {

// Net in bits 14-8, Sub-Net in bits 7-4, Universe in bits 3-0.
constexpr int kNetShift = 8;
constexpr int kSubNetShift = 4;
constexpr int kNetBits = 0x7F;  // Net and Sub-Net once shifted down to the low bits
constexpr int kSubNetBits = 0x0F;
constexpr int kUniverseBits = 0x0F;
constexpr int kSubUniBits = 0xFF;
// Works out to 0x7FF0: everything but the Universe nibble.
constexpr int kNetSubNetMask = kNetBits << kNetShift | kSubNetBits << kSubNetShift;

}  // namespace

int BoundPortAddress(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, artnet::kMaxPortAddress));
}

// Switches 1, 2 and 3 give 0x123, or 291. Only sw_out is masked.
int ReplyPortAddress(std::uint8_t net_switch, std::uint8_t sub_switch, std::uint8_t sw_out) {
  return (net_switch << kNetShift) | (sub_switch << kSubNetShift) | (sw_out & kUniverseBits);
}

// Both values are clamped before masking, so 40000 contributes Universe 15, from 32767. Port A at
// 0x123 with v 0x45 gives 0x125.
int MergeNetSubNetOf(std::int64_t port_a, std::int64_t v) {
  const int net_sub_net = BoundPortAddress(port_a) & kNetSubNetMask;
  return (BoundPortAddress(v) & kUniverseBits) | net_sub_net;
}

// 0x1234 splits into 0x12 and 0x34, which JoinPortAddress turns back into 0x1234.
PortAddressBytes SplitPortAddress(std::int64_t port_address) {
  return {static_cast<std::uint8_t>((port_address >> kNetShift) & kNetBits),
          static_cast<std::uint8_t>(port_address & kSubUniBits)};
}

std::uint16_t JoinPortAddress(std::uint8_t net, std::uint8_t sub_uni) {
  return static_cast<std::uint16_t>((net & kNetBits) << kNetShift | sub_uni);
}

PortAddressSwitches SwitchesOfPortAddress(std::int64_t port_address) {
  return {static_cast<std::uint8_t>((port_address >> kNetShift) & kNetBits),
          static_cast<std::uint8_t>((port_address >> kSubNetShift) & kSubNetBits),
          static_cast<std::uint8_t>(port_address & kUniverseBits)};
}

}  // namespace lumivane

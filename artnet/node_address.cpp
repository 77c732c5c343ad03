#include "artnet/node_address.h"

namespace lumivane {

namespace {
constexpr std::uint32_t kMulticastMask = 0xF0000000u;
constexpr std::uint32_t kMulticastPrefix = 0xE0000000u;  // 224.0.0.0/4
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;
}  // namespace

bool IsUnicastHostAddress(std::uint32_t address) {
  return address != 0 && address != kLimitedBroadcast && (address & kMulticastMask) != kMulticastPrefix;
}

bool IsContiguousMask(std::uint32_t mask) {
  // The host part, ~mask, must be a run of low one-bits: adding one then clears all of them.
  const std::uint32_t host = ~mask;
  return (host & (host + 1)) == 0;
}

std::uint32_t NodeAddressOf(std::uint32_t advertised, std::uint32_t source,
                            std::uint32_t directed_broadcast) {
  if (IsUnicastHostAddress(advertised) && advertised != directed_broadcast) return advertised;
  return source;
}

}  // namespace lumivane

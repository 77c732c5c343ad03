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

bool AdvertisedAddressUsable(std::uint32_t advertised, std::uint32_t source,
                             const std::optional<ChosenInterface>& chosen,
                             std::span<const std::uint32_t> own_addresses) {
  if (advertised == source) return true;
  if (!chosen || !IsUnicastHostAddress(advertised)) return false;
  const std::uint32_t mask = chosen->mask;
  // A /31 or /32 has no host but the two ends of the link: only the sender can vouch for its address.
  if (!IsContiguousMask(mask) || (~mask) < 3) return false;
  const std::uint32_t network = chosen->address & mask;
  if ((advertised & mask) != network) return false;  // another network's host, or its broadcast
  if (advertised == network || advertised == (network | ~mask)) return false;
  for (const std::uint32_t own : own_addresses) {
    if (advertised == own) return false;
  }
  return true;
}

std::uint32_t NodeAddressOf(std::uint32_t advertised, std::uint32_t source,
                            const std::optional<ChosenInterface>& chosen,
                            std::span<const std::uint32_t> own_addresses) {
  return AdvertisedAddressUsable(advertised, source, chosen, own_addresses) ? advertised : source;
}

}  // namespace lumivane

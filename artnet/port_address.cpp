#include "artnet/port_address.h"

#include <algorithm>
#include <array>
#include <string>

#include "artnet/artnet_protocol.h"
#include "vcl/sysutils.h"

namespace lumivane {

namespace {

constexpr std::size_t kStackTextBytes = 64;

std::string ZeroPrefixed(std::string_view text) {
  std::string prefixed;
  prefixed.reserve(text.size() + 1);
  prefixed += '0';
  prefixed += text;
  return prefixed;
}

}  // namespace

std::int32_t UniverseTextValue(std::string_view text) { return vcl::StrToInt(ZeroPrefixed(text)); }

bool TryUniverseTextValue(std::string_view text, std::int32_t& value) {
  if (text.size() + 1 > kStackTextBytes) return vcl::TryStrToInt(ZeroPrefixed(text), value);
  std::array<char, kStackTextBytes> prefixed{};
  prefixed[0] = '0';
  std::copy(text.begin(), text.end(), prefixed.begin() + 1);
  return vcl::TryStrToInt(std::string_view(prefixed.data(), text.size() + 1), value);
}

int BoundPortAddress(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, artnet::kMaxPortAddress));
}

bool IsUniverseEditKey(char32_t key) { return (key >= U'0' && key <= U'9') || key == U'\b'; }

int ReplyPortAddress(std::uint8_t net_switch, std::uint8_t sub_switch, std::uint8_t sw_out) {
  return (net_switch << artnet::kNetShift) | (sub_switch << artnet::kSubNetShift) |
         (sw_out & artnet::kUniverseMask);
}

int MergeNetSubNetOf(std::int64_t port_a, std::int64_t v) {
  const int net_sub_net = BoundPortAddress(port_a) & artnet::kNetSubNetMask;
  return (BoundPortAddress(v) & artnet::kUniverseMask) | net_sub_net;
}

int StepPortAddress(std::int64_t v, bool increment) { return BoundPortAddress(increment ? v + 1 : v - 1); }

}  // namespace lumivane

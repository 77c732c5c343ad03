// IPv4 addresses as the nodes hold them: a 32-bit value, first octet in the top byte.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nodesim {

class Ipv4Address {
 public:
  constexpr Ipv4Address() = default;
  constexpr explicit Ipv4Address(std::uint32_t value) : value_(value) {}
  constexpr Ipv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
      : value_((std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) | d) {}

  // Exactly four decimal parts 0..255 separated by single dots; nothing else.
  static std::optional<Ipv4Address> Parse(std::string_view text);
  // Four bytes, first octet first; missing bytes read 0.
  static Ipv4Address FromBytes(std::span<const std::uint8_t> bytes, std::size_t offset);

  constexpr std::uint32_t Value() const { return value_; }
  std::string ToString() const;
  void PutBytes(std::span<std::uint8_t> bytes, std::size_t offset) const;

  // True for an address a node can own: not 0.0.0.0, not the limited broadcast, not multicast or the
  // reserved block above it.
  constexpr bool IsUnicast() const { return value_ != 0 && (value_ >> 28) < 0xE; }

  friend constexpr auto operator<=>(Ipv4Address, Ipv4Address) = default;

 private:
  std::uint32_t value_ = 0;
};

constexpr Ipv4Address DirectedBroadcast(Ipv4Address ip, Ipv4Address mask) {
  return Ipv4Address(ip.Value() | ~mask.Value());
}

constexpr Ipv4Address NetworkAddress(Ipv4Address ip, Ipv4Address mask) {
  return Ipv4Address(ip.Value() & mask.Value());
}

inline constexpr Ipv4Address kLimitedBroadcast{0xFFFFFFFFu};

}  // namespace nodesim

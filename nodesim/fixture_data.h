// Parameter data as a fixture's answers carry it: big-endian numbers, texts cut to E1.20's 32
// characters, and the message checksum.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodesim/rdm_layout.h"

namespace nodesim {

inline std::vector<std::uint8_t> Be16(std::uint16_t value) {
  return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

inline std::vector<std::uint8_t> Be32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

inline void Append(std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& more) {
  data.insert(data.end(), more.begin(), more.end());
}

inline std::vector<std::uint8_t> TextData(std::string_view text) {
  const std::size_t size = std::min(text.size(), rdm::kMaxTextSize);
  return {text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size)};
}

inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// E1.20's checksum: the sum of every byte from the start code on, which ArtRdm does not carry.
inline std::uint16_t Sum16(std::span<const std::uint8_t> bytes) {
  unsigned sum = rdm::message::kStartCode;
  for (const std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

}  // namespace nodesim

// Explicit byte packing on spans: every multi-byte field says its byte order, every read is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumivane::bytes {

inline void PutLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutBe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

inline void PutBe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 24);
  b[at + 1] = static_cast<std::uint8_t>(v >> 16);
  b[at + 2] = static_cast<std::uint8_t>(v >> 8);
  b[at + 3] = static_cast<std::uint8_t>(v);
}

// Reads past the end of the buffer give 0.
inline std::uint8_t Get8(std::span<const std::uint8_t> b, std::size_t at) {
  return at < b.size() ? b[at] : 0;
}

inline std::uint16_t GetLe16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(Get8(b, at) | Get8(b, at + 1) << 8);
}

inline std::uint16_t GetBe16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(Get8(b, at) << 8 | Get8(b, at + 1));
}

inline std::uint32_t GetBe32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Get8(b, at)) << 24 | static_cast<std::uint32_t>(Get8(b, at + 1)) << 16 |
         static_cast<std::uint32_t>(Get8(b, at + 2)) << 8 | static_cast<std::uint32_t>(Get8(b, at + 3));
}

}  // namespace lumivane::bytes

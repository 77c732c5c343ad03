// Explicit byte packing on spans: every multi-byte field says its byte order, every read is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumivane::bytes {

// The Put functions index the span directly, so the caller must leave room for the whole value
// from at onwards: 2, 4 or 8 bytes. Here 0x1234 is stored as 34 12.
inline void PutLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutBe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

// Each cast keeps the low 8 bits of the shifted value, so 0x0A000001 is stored as 0A 00 00 01.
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

// The two bytes are bounded separately, so a value cut by the end of the buffer keeps its low
// byte: a lone 34 reads as 0x0034.
inline std::uint16_t GetLe16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(Get8(b, at) | Get8(b, at + 1) << 8);
}

inline std::uint32_t GetLe32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(GetLe16(b, at)) | static_cast<std::uint32_t>(GetLe16(b, at + 2)) << 16;
}

inline std::uint64_t GetLe64(std::span<const std::uint8_t> b, std::size_t at) {
  // Both halves are widened before the shift, because shifting a 32-bit value by 32 is undefined.
  return static_cast<std::uint64_t>(GetLe32(b, at)) | static_cast<std::uint64_t>(GetLe32(b, at + 4)) << 32;
}

// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
inline void PutLe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  PutLe16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
  PutLe16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void PutLe64(std::span<std::uint8_t> b, std::size_t at, std::uint64_t v) {
  PutLe32(b, at, static_cast<std::uint32_t>(v & 0xFFFFFFFFu));
  PutLe32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// A value cut short keeps its high byte here: a lone 12 reads as 0x1200.
inline std::uint16_t GetBe16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(Get8(b, at) << 8 | Get8(b, at + 1));
}

inline std::uint32_t GetBe32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Get8(b, at)) << 24 | static_cast<std::uint32_t>(Get8(b, at + 1)) << 16 |
         static_cast<std::uint32_t>(Get8(b, at + 2)) << 8 | static_cast<std::uint32_t>(Get8(b, at + 3));
}

}  // namespace lumivane::bytes

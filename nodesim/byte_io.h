// Explicit little- and big-endian packing on byte spans. Reads past the end of a span give 0, so a short
// datagram can never be read out of bounds; callers that must tell "absent" from "zero" check the size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace nodesim {

inline std::uint8_t GetU8(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return offset < bytes.size() ? bytes[offset] : 0;
}

inline std::uint16_t GetU16Le(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(GetU8(bytes, offset) | (GetU8(bytes, offset + 1) << 8));
}

inline std::uint16_t GetU16Be(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((GetU8(bytes, offset) << 8) | GetU8(bytes, offset + 1));
}

inline std::uint32_t GetU32Be(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return (static_cast<std::uint32_t>(GetU16Be(bytes, offset)) << 16) | GetU16Be(bytes, offset + 2);
}

// Writing outside a packet buffer is a programming error, never a property of received data.
inline void RequireRoom(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) {
    throw std::out_of_range("packet field beyond its buffer");
  }
}

inline void PutU8(std::span<std::uint8_t> bytes, std::size_t offset, std::uint8_t value) {
  RequireRoom(bytes, offset, 1);
  bytes[offset] = value;
}

inline void PutU16Le(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
  RequireRoom(bytes, offset, 2);
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutU16Be(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
  RequireRoom(bytes, offset, 2);
  bytes[offset] = static_cast<std::uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

inline void PutU32Be(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
  PutU16Be(bytes, offset, static_cast<std::uint16_t>(value >> 16));
  PutU16Be(bytes, offset + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

inline void PutBytes(std::span<std::uint8_t> bytes, std::size_t offset, std::span<const std::uint8_t> value) {
  RequireRoom(bytes, offset, value.size());
  for (std::size_t i = 0; i < value.size(); ++i) bytes[offset + i] = value[i];
}

// A zero-terminated text field of `field_size` bytes: at most field_size - 1 characters are kept so that
// the terminator always fits, and the rest of the field is zero.
inline void PutTextField(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t field_size,
                         std::string_view text) {
  RequireRoom(bytes, offset, field_size);
  for (std::size_t i = 0; i < field_size; ++i) {
    bytes[offset + i] = (i + 1 < field_size && i < text.size()) ? static_cast<std::uint8_t>(text[i]) : 0;
  }
}

// The text of a zero-terminated field: up to its first zero byte, or all field_size bytes when it has
// none; bytes past the end of the span end the text.
inline std::string_view GetTextField(std::span<const std::uint8_t> bytes, std::size_t offset,
                                     std::size_t field_size) {
  if (offset >= bytes.size()) return {};
  std::size_t length = 0;
  while (length < field_size && offset + length < bytes.size() && bytes[offset + length] != 0) ++length;
  return {reinterpret_cast<const char*>(bytes.data() + offset), length};
}

}  // namespace nodesim

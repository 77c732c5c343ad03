// The recording file "korvelan.dmx": one 518-byte record per ArtDmx recorded, in order of arrival, with
// no file header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lumivane::frame_record {

inline constexpr const char* kFileName = "korvelan.dmx";

inline constexpr std::size_t kBytes = 518;
inline constexpr std::size_t kSequence = 0;
inline constexpr std::size_t kChecksum = 1;  // (30 + the sum of the 512 levels) modulo 256
inline constexpr std::size_t kUniverseHi = 2;
inline constexpr std::size_t kUniverseLo = 3;
inline constexpr std::size_t kLengthHi = 4;
inline constexpr std::size_t kLengthLo = 5;
inline constexpr std::size_t kLevels = 6;  // 512 levels
inline constexpr std::uint8_t kChecksumBase = 30;
inline constexpr std::uint16_t kLength = 512;

using FrameRecord = std::array<std::uint8_t, kBytes>;

std::uint8_t Checksum(std::span<const std::uint8_t> levels);

// The record of one frame: its sequence, its 15-bit Port-Address and its 512 levels.
void BuildFrameRecord(std::uint8_t sequence, std::uint16_t port_address, std::span<const std::uint8_t> levels,
                      FrameRecord& out);

}  // namespace lumivane::frame_record

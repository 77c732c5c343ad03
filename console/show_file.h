// The show file "korvelan.show": one 518-byte record per row of the scene list, in row order, with no
// file header. Fade and hold are kept in 16 bits, high byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/scene_playback.h"

namespace lumivane::show_file {

inline constexpr const char* kFileName = "korvelan.show";

inline constexpr std::size_t kRecordBytes = 518;
inline constexpr std::size_t kSceneNumber = 0;  // row index + 1, modulo 256; not read back
inline constexpr std::size_t kFixedByte = 1;    // not read back
inline constexpr std::size_t kFade = 2;         // high byte first
inline constexpr std::size_t kHold = 4;         // high byte first
inline constexpr std::size_t kLevels = 6;       // 512 levels
inline constexpr std::uint8_t kFixedByteValue = 0x1E;

// The records of these scenes, one per scene in order. Every fade and hold must be at most 65535.
std::vector<std::uint8_t> EncodeShow(std::span<const Scene> scenes);

struct DecodedShow {
  std::vector<Scene> scenes;        // at most the limit asked for
  std::size_t records_in_file = 0;  // whole records; a trailing part of one is not counted
};

// The whole records of a show file, at most max_scenes of them; bytes 0 and 1 of a record are not read.
DecodedShow DecodeShow(std::span<const std::uint8_t> bytes, std::size_t max_scenes);

}  // namespace lumivane::show_file

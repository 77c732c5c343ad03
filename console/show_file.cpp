/*
 * Turns scenes into fixed-size records and back through one shared set of offsets, with a record's
 * position, not its stored number, deciding which scene it is.
 */
#include "console/show_file.h"

#include <algorithm>

#include "artnet/bytes.h"

namespace lumivane::show_file {

std::vector<std::uint8_t> EncodeShow(std::span<const Scene> scenes) {
  std::vector<std::uint8_t> bytes(scenes.size() * kRecordBytes);
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::span record = std::span(bytes).subspan(i * kRecordBytes, kRecordBytes);
    record[kSceneNumber] = static_cast<std::uint8_t>((i + 1) & 0xFF);
    record[kFixedByte] = kFixedByteValue;
    // The cast keeps only the low 16 bits, so a fade of 65536 would be stored as 0.
    bytes::PutBe16(record, kFade, static_cast<std::uint16_t>(scenes[i].Fade));
    bytes::PutBe16(record, kHold, static_cast<std::uint16_t>(scenes[i].Hold));
    std::copy(scenes[i].Levels.begin(), scenes[i].Levels.end(), record.begin() + kLevels);
  }
  return bytes;
}

DecodedShow DecodeShow(std::span<const std::uint8_t> bytes, std::size_t max_scenes) {
  DecodedShow show;
  // Counted before the limit applies, so a caller can tell that scenes were left out; 1100 bytes
  // give 2 records and 64 unread bytes.
  show.records_in_file = bytes.size() / kRecordBytes;
  const std::size_t loaded = std::min(show.records_in_file, max_scenes);
  show.scenes.resize(loaded);
  for (std::size_t i = 0; i < loaded; ++i) {
    const auto record = bytes.subspan(i * kRecordBytes, kRecordBytes);
    Scene& scene = show.scenes[i];
    scene.Fade = bytes::GetBe16(record, kFade);
    scene.Hold = bytes::GetBe16(record, kHold);
    std::copy_n(record.begin() + kLevels, scene.Levels.size(), scene.Levels.begin());
  }
  return show;
}

}  // namespace lumivane::show_file

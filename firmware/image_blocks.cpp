/*
 * Cuts an image and the CRC behind it into blocks, as one run of bytes. No position is kept here:
 * the caller steps the offset by the block size until ImageBlockAt gives none.
 */
#include "firmware/image_blocks.h"

#include <algorithm>

namespace lumivane::firmware {

namespace {
constexpr std::uint64_t kFullBar = 100;
}  // namespace

std::optional<std::span<const std::uint8_t>> ImageBlockAt(const FirmwareImage& image, std::uint32_t offset,
                                                          std::size_t block_bytes) {
  const auto length = static_cast<std::uint32_t>(image.length);
  if (image.length <= 0 || offset >= length + kImageCrcBytes) return std::nullopt;
  if (offset + block_bytes > image.bytes.size()) return std::nullopt;
  return std::span<const std::uint8_t>(image.bytes).subspan(offset, block_bytes);
}

std::uint32_t ImageBlockCount(const FirmwareImage& image, std::size_t block_bytes) {
  const std::uint64_t sent = static_cast<std::uint64_t>(std::max(image.length, 0)) + kImageCrcBytes;
  // Rounds up, so a partly used last block counts; block_bytes must not be zero.
  return static_cast<std::uint32_t>((sent + block_bytes - 1) / block_bytes);
}

int SentPercent(std::uint32_t sent, std::uint32_t length) {
  if (length == 0) return 0;
  // CRC and filling can carry `sent` past `length`: of 600 bytes, 512 give 85, and 1024 give 170,
  // cut to 100.
  return static_cast<int>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(sent) * kFullBar / length, kFullBar));
}

}  // namespace lumivane::firmware

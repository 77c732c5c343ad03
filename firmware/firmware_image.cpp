/*
 * Prepares a firmware image inside one fixed-size buffer and builds the header that announces it.
 * The length has to be cut to whole words before the CRC is appended, because the CRC loop takes
 * four bytes at a time. The scrambler and the header builder keep no state between calls.
 */
#include "firmware/firmware_image.h"

#include <numeric>

#include "artnet/bytes.h"

namespace lumivane::firmware {

std::span<std::uint8_t> ImageBuffer(FirmwareImage& image) {
  if (image.bytes.size() != kImageCapacity) image.bytes.assign(kImageCapacity, 0);
  return image.bytes;
}

void ScrambleImage(std::span<std::uint8_t> bytes, std::size_t count) {
  std::uint8_t k = kScrambleSeed;
  for (std::size_t i = 0; i < count && i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ k);
    // The next key byte comes from the previous key alone, not from the data, so a second pass
    // from the first byte undoes the first: 0xA7, 0x44, 0x32.
    k = static_cast<std::uint8_t>(k * k + k / 2);
  }
}

std::uint32_t Crc32Word(std::uint32_t crc, std::uint32_t word) {
  for (int bit = 0; bit < 32; ++bit) {
    const bool top = ((crc ^ word) & 0x80000000u) != 0;
    crc = top ? (crc << 1) ^ kCrcPolynomial : crc << 1;
    word <<= 1;
  }
  return crc;
}

void AppendImageCrc(FirmwareImage& image) {
  const std::span<std::uint8_t> bytes = ImageBuffer(image);
  const auto length = static_cast<std::size_t>(image.length);
  std::uint32_t crc = kCrcInitial;
  std::size_t off = 0;
  for (; off < length; off += 4) {
    const std::uint32_t word =
        static_cast<std::uint32_t>(bytes[off]) | static_cast<std::uint32_t>(bytes[off + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[off + 2]) << 16 | static_cast<std::uint32_t>(bytes[off + 3]) << 24;
    crc = Crc32Word(crc, word);
  }
  // For a whole-word length, off now equals it; the length stays without the CRC, and an empty
  // image gets 0xFFFFFFFF at offset 0.
  for (std::size_t i = 0; i < kImageCrcBytes; ++i) bytes[off + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  image.crc = crc;
}

std::size_t RoundImageLength(FirmwareImage& image) {
  const std::int32_t rounded = image.length - image.length % 4;
  const auto dropped = static_cast<std::size_t>(image.length - rounded);
  image.length = rounded;
  return dropped;
}

std::array<std::uint8_t, upgrade_header::kBytes> UpgradeHeader(std::uint8_t kind, std::uint32_t length) {
  std::array<std::uint8_t, upgrade_header::kBytes> header{};
  header[upgrade_header::kKind] = kind;
  bytes::PutBe32(header, upgrade_header::kLength, length);
  // Summed last, once kind and length are in place: kind 0xA0 with length 1000 gives 0xA0 + 0x03 +
  // 0xE8 = 395, stored as 0x8B.
  header[upgrade_header::kSum] = static_cast<std::uint8_t>(
      std::accumulate(header.begin(), header.begin() + upgrade_header::kSum, 0u) & 0xFFu);
  return header;
}

}  // namespace lumivane::firmware

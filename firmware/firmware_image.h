// The two firmware images in memory, the scrambler of the serial path, the CRC-32 both paths append,
// and the 6-byte header sent ahead of an image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumivane::firmware {

// 10 MiB: a multiple of both block sizes (256 and 512), so the last block never reads past the buffer.
inline constexpr std::size_t kImageCapacity = 10'485'760;
inline constexpr std::size_t kImageCrcBytes = 4;
// The longest image that still leaves room for its CRC.
inline constexpr std::size_t kMaxImageLength = kImageCapacity - kImageCrcBytes;
// Shared with the devices' boot loaders and with every .wd file ever written.
inline constexpr std::uint8_t kScrambleSeed = 0xA7;
inline constexpr std::uint32_t kCrcInitial = 0xFFFFFFFF;
inline constexpr std::uint32_t kCrcPolynomial = 0x04C11DB7;

// SerialImage and NetworkImage. The buffer is taken (zero-filled) the first time an image is loaded,
// not at start-up, and then kept: bytes behind the image and its CRC are whatever an earlier, longer
// image left there, and go out as padding of the last block.
struct FirmwareImage {
  std::vector<std::uint8_t> bytes;  // empty, or kImageCapacity bytes
  std::int32_t length = 0;          // image bytes without the CRC; 0 = no image
  std::uint32_t crc = 0;            // the last CRC computed over the image
};

// The image's whole buffer, taken on first use.
std::span<std::uint8_t> ImageBuffer(FirmwareImage& image);

// Scrambles or descrambles (the same operation) the first count bytes in place.
void ScrambleImage(std::span<std::uint8_t> bytes, std::size_t count);

// One CRC-32 step (polynomial 0x04C11DB7, most significant bit first) over a 32-bit word.
std::uint32_t Crc32Word(std::uint32_t crc, std::uint32_t word);

// The CRC over the image's little-endian 4-byte words, stored behind the image least significant byte
// first. The length must be a multiple of 4 and at most kMaxImageLength.
void AppendImageCrc(FirmwareImage& image);

// Rounds the length down to a multiple of 4; returns how many trailing bytes were dropped.
std::size_t RoundImageLength(FirmwareImage& image);

namespace upgrade_header {
inline constexpr std::size_t kBytes = 6;
inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kLength = 1;  // 4 bytes, high byte first
inline constexpr std::size_t kSum = 5;     // bytes 0..4 added, modulo 256
inline constexpr std::uint8_t kKindNetwork = 0xA0;
inline constexpr std::uint8_t kKindSerial = 0x3A;
}  // namespace upgrade_header

std::array<std::uint8_t, upgrade_header::kBytes> UpgradeHeader(std::uint8_t kind, std::uint32_t length);

}  // namespace lumivane::firmware

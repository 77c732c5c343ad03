/*
 * Collects a firmware image from one header and a run of blocks, then reports whether its CRC
 * holds. TakeHeader drops whatever came before and fixes the length, TakeBlock appends until the
 * expected number of blocks has come, and the last one hands the buffer to Verify. Blocks are
 * ignored until a header has been accepted, and again once the image is complete.
 */
#include "nodesim/boot_loader.h"

#include <array>
#include <cstdio>

#include "nodesim/byte_io.h"

namespace nodesim {
namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7;

// Folds each byte value in from the top, so that BootLoaderCrc can take a whole byte per lookup.
// Entry 1 starts as 0x01000000, reaches 0x80000000 after seven shifts, and the eighth leaves the
// polynomial itself.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ kPolynomial : c << 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::string Hex32(std::uint32_t value) {
  std::array<char, 11> text{};
  std::snprintf(text.data(), text.size(), "0x%08X", value);
  return text.data();
}

}  // namespace

std::uint32_t BootLoaderCrc(std::span<const std::uint8_t> plain) {
  std::uint32_t crc = 0xFFFFFFFF;
  // TakeHeader lets only multiples of 4 through, so a received image has no tail to leave out
  // here.
  for (std::size_t word = 0; word + 4 <= plain.size(); word += 4) {
    for (std::size_t i = 4; i-- > 0;) {
      crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ plain[word + i]) & 0xFF];
    }
  }
  return crc;
}

void Descramble(std::span<std::uint8_t> bytes) {
  // The key depends on the position alone, so the span must start at the image's first byte. From
  // 167 it goes to (27889 + 83) & 0xFF = 68.
  unsigned key = kDescrambleSeed;
  for (std::uint8_t& b : bytes) {
    b ^= static_cast<std::uint8_t>(key);
    key = (key * key + key / 2) & 0xFF;
  }
}

ImageReceiver::ImageReceiver(std::uint8_t kind, std::size_t block_size, bool scrambled)
    : kind_(kind), block_size_(block_size), scrambled_(scrambled) {}

void ImageReceiver::Reset() {
  length_.reset();
  received_.clear();
  blocks_ = 0;
  done_ = false;
}

std::size_t ImageReceiver::BlocksExpected() const {
  if (!length_) return 0;
  // Rounds up: 1024 bytes plus the CRC in blocks of 512 make 1539 / 512 = 3.
  return (*length_ + kImageCrcSize + block_size_ - 1) / block_size_;
}

std::string ImageReceiver::TakeHeader(std::span<const std::uint8_t> header) {
  // Comes before the checks, so a refused header also ends the image in progress.
  Reset();
  if (header.size() != image_header::kSize) {
    return "header of " + std::to_string(header.size()) + " bytes; refused";
  }
  unsigned sum = 0;
  for (std::size_t i = 0; i < image_header::kSum; ++i) sum += header[i];
  if ((sum & 0xFF) != header[image_header::kSum]) {
    return "bad header sum (" + std::to_string(header[image_header::kSum]) + ", bytes add up to " +
           std::to_string(sum & 0xFF) + "); refused";
  }
  if (header[image_header::kKind] != kind_) return "header of an unknown kind; refused";
  const std::uint32_t length = GetU32Be(header, image_header::kLength);
  if (length == 0 || length % 4 != 0 || length > kMaxImageLength) {
    return "header for " + std::to_string(length) + " bytes; refused";
  }
  length_ = length;
  received_.reserve(BlocksExpected() * block_size_);
  return "header: " + std::to_string(length) + " bytes in " + std::to_string(BlocksExpected()) + " blocks";
}

std::optional<std::string> ImageReceiver::TakeBlock(std::span<const std::uint8_t> block) {
  if (!length_ || done_) return std::nullopt;
  received_.insert(received_.end(), block.begin(), block.end());
  ++blocks_;
  if (blocks_ < BlocksExpected()) return std::nullopt;
  done_ = true;
  return Verify();
}

std::string ImageReceiver::Verify() {
  const std::uint32_t length = *length_;
  // Covers the image only: the CRC behind it is not scrambled, and padding plays no part.
  std::span<std::uint8_t> image(received_.data(), length);
  if (scrambled_) Descramble(image);
  const std::uint32_t computed = BootLoaderCrc(image);
  const std::uint32_t stored = static_cast<std::uint32_t>(GetU16Le(received_, length)) |
                               static_cast<std::uint32_t>(GetU16Le(received_, length + 2)) << 16;
  if (computed != stored) {
    return "CRC mismatch: the image's CRC is " + Hex32(computed) + ", " + Hex32(stored) + " came with it";
  }
  return "firmware " + std::to_string(length) + " bytes, CRC ok";
}

}  // namespace nodesim

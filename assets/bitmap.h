// An RGB image in memory and its encoding as an uncompressed 24-bit Windows bitmap file, the format in
// which the tool loads its pictures and button glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace lumivane::assets {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Row 0 is the top row. Writes outside the image are dropped and reads outside it give black, so the
// drawing code may run shapes over the edges.
class Image {
 public:
  Image(int width, int height, Rgb background = {})
      : width_(width), height_(height), pixels_(CheckedArea(width, height), background) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgb At(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : Rgb{}; }
  void Set(int x, int y, Rgb colour) {
    if (Contains(x, y)) pixels_[Index(x, y)] = colour;
  }

 private:
  static std::size_t CheckedArea(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("image size must be positive");
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

namespace bmp {

// BITMAPFILEHEADER, 14 bytes.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kSignatureOffset = 0;    // "BM"
constexpr std::size_t kFileSizeOffset = 2;     // u32, whole file
constexpr std::size_t kReservedOffset = 6;     // two u16, zero
constexpr std::size_t kPixelStartOffset = 10;  // u32, from the start of the file
// BITMAPINFOHEADER, 40 bytes, right after the file header.
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kInfoSizeOffset = 14;          // u32, 40
constexpr std::size_t kWidthOffset = 18;             // i32
constexpr std::size_t kHeightOffset = 22;            // i32, positive: rows stored bottom-up
constexpr std::size_t kPlanesOffset = 26;            // u16, 1
constexpr std::size_t kBitsPerPixelOffset = 28;      // u16, 24
constexpr std::size_t kCompressionOffset = 30;       // u32, 0 = BI_RGB
constexpr std::size_t kImageSizeOffset = 34;         // u32, bytes of pixel rows with padding
constexpr std::size_t kXPixelsPerMetreOffset = 38;   // i32
constexpr std::size_t kYPixelsPerMetreOffset = 42;   // i32
constexpr std::size_t kColoursUsedOffset = 46;       // u32, 0: no palette
constexpr std::size_t kColoursImportantOffset = 50;  // u32, 0
constexpr std::size_t kPixelStart = kFileHeaderSize + kInfoHeaderSize;

constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kNoCompression = 0;
constexpr std::int32_t kPixelsPerMetre96Dpi = 3780;

inline void PutLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutLe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// Each stored row is a whole number of 32-bit words.
constexpr std::size_t RowStride(int width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

}  // namespace bmp

// The whole file: both headers, then the rows from the bottom one up, each pixel as blue, green, red, each
// row padded with zero bytes.
inline std::vector<std::uint8_t> EncodeBmp(const Image& image) {
  const std::size_t stride = bmp::RowStride(image.Width());
  const std::size_t pixel_bytes = stride * static_cast<std::size_t>(image.Height());
  if (bmp::kPixelStart + pixel_bytes > UINT32_MAX)
    throw std::length_error("image too large for a bitmap file");
  std::vector<std::uint8_t> file(bmp::kPixelStart + pixel_bytes, 0);
  const std::span<std::uint8_t> out(file);

  out[bmp::kSignatureOffset] = 'B';
  out[bmp::kSignatureOffset + 1] = 'M';
  bmp::PutLe32(out, bmp::kFileSizeOffset, static_cast<std::uint32_t>(file.size()));
  bmp::PutLe32(out, bmp::kReservedOffset, 0);
  bmp::PutLe32(out, bmp::kPixelStartOffset, static_cast<std::uint32_t>(bmp::kPixelStart));

  bmp::PutLe32(out, bmp::kInfoSizeOffset, static_cast<std::uint32_t>(bmp::kInfoHeaderSize));
  bmp::PutLe32(out, bmp::kWidthOffset, static_cast<std::uint32_t>(image.Width()));
  bmp::PutLe32(out, bmp::kHeightOffset, static_cast<std::uint32_t>(image.Height()));
  bmp::PutLe16(out, bmp::kPlanesOffset, 1);
  bmp::PutLe16(out, bmp::kBitsPerPixelOffset, bmp::kBitsPerPixel);
  bmp::PutLe32(out, bmp::kCompressionOffset, bmp::kNoCompression);
  bmp::PutLe32(out, bmp::kImageSizeOffset, static_cast<std::uint32_t>(pixel_bytes));
  bmp::PutLe32(out, bmp::kXPixelsPerMetreOffset, static_cast<std::uint32_t>(bmp::kPixelsPerMetre96Dpi));
  bmp::PutLe32(out, bmp::kYPixelsPerMetreOffset, static_cast<std::uint32_t>(bmp::kPixelsPerMetre96Dpi));
  bmp::PutLe32(out, bmp::kColoursUsedOffset, 0);
  bmp::PutLe32(out, bmp::kColoursImportantOffset, 0);

  for (int y = 0; y < image.Height(); ++y) {
    std::size_t at = bmp::kPixelStart + static_cast<std::size_t>(image.Height() - 1 - y) * stride;
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb p = image.At(x, y);
      out[at++] = p.b;
      out[at++] = p.g;
      out[at++] = p.r;
    }
  }
  return file;
}

}  // namespace lumivane::assets

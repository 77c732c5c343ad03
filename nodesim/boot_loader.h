// The boot loader of a LUMIVANE device, as the simulator has it: its start marker, the image header,
// the CRC it checks, and the collection of an image from its header and fixed-size blocks. Written from
// the devices' side on its own (a table-driven CRC, its own descrambler), so it catches the tool's
// mistakes instead of repeating them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nodesim {

inline constexpr std::string_view kBootLoaderMarker = "LUMIVANE_IAP_BOOTLOADER_1";
inline constexpr std::uint8_t kDescrambleSeed = 0xA7;

namespace image_header {
inline constexpr std::size_t kSize = 6;
inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kLength = 1;  // big-endian
inline constexpr std::size_t kSum = 5;
inline constexpr std::uint8_t kKindNetwork = 0xA0;
inline constexpr std::uint8_t kKindSerial = 0x3A;
}  // namespace image_header

inline constexpr std::size_t kImageCrcSize = 4;
// The largest image a device takes: 10 MiB less the CRC.
inline constexpr std::uint32_t kMaxImageLength = 10'485'760 - kImageCrcSize;

// CRC-32/MPEG-2 of the image taken as little-endian 32-bit words (each group of four bytes fed
// highest byte first). `plain` holds a multiple of 4 bytes.
std::uint32_t BootLoaderCrc(std::span<const std::uint8_t> plain);

// XOR with the key stream k0 = seed, k(i+1) = k*k + k/2 (8 bits).
void Descramble(std::span<std::uint8_t> bytes);

// One image as it arrives: the header, then blocks of `block_size` bytes until length + 4 bytes have
// come (the last block padded). Each call returns the line the device prints, if any.
class ImageReceiver {
 public:
  ImageReceiver(std::uint8_t kind, std::size_t block_size, bool scrambled);

  // A header with a bad sum, a wrong kind or an impossible length is refused; the receiver then waits
  // for another header.
  std::string TakeHeader(std::span<const std::uint8_t> header);
  // After the last block: "firmware N bytes, CRC ok" or "CRC mismatch ...".
  std::optional<std::string> TakeBlock(std::span<const std::uint8_t> block);

  bool HasHeader() const { return length_.has_value(); }
  bool Done() const { return done_; }
  std::size_t BlocksTaken() const { return blocks_; }
  std::size_t BlocksExpected() const;
  void Reset();

 private:
  std::string Verify();

  std::uint8_t kind_;
  std::size_t block_size_;
  bool scrambled_;
  std::optional<std::uint32_t> length_;
  std::vector<std::uint8_t> received_;
  std::size_t blocks_ = 0;
  bool done_ = false;
};

}  // namespace nodesim

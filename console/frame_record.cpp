/*
 * Fills a fixed-size record with one frame of levels, its sequence number, port address, length
 * and a one-byte additive checksum.
 */
#include "console/frame_record.h"

#include <algorithm>

#include "artnet/bytes.h"
#include "artnet/port_address.h"

namespace lumivane::frame_record {

namespace {

constexpr std::size_t kBlock = 64;

// A loop of fixed length, which the compiler turns into a few vector additions; the checksum is taken
// for every frame recorded.
std::uint8_t BlockSum(std::span<const std::uint8_t, kBlock> block) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i) sum = static_cast<std::uint8_t>(sum + block[i]);
  return sum;
}

}  // namespace

// Sums wrap at 256, so adding whole blocks gives the same result as adding byte by byte. 512
// levels make eight blocks and no rest; 100 make one block and 36 single bytes. Empty levels give
// kChecksumBase.
std::uint8_t Checksum(std::span<const std::uint8_t> levels) {
  std::uint8_t sum = kChecksumBase;
  std::size_t i = 0;
  for (; i + kBlock <= levels.size(); i += kBlock)
    sum = static_cast<std::uint8_t>(sum + BlockSum(levels.subspan(i).first<kBlock>()));
  for (; i < levels.size(); ++i) sum = static_cast<std::uint8_t>(sum + levels[i]);
  return sum;
}

void BuildFrameRecord(std::uint8_t sequence, std::uint16_t port_address, std::span<const std::uint8_t> levels,
                      FrameRecord& out) {
  // Levels beyond the record's room are dropped, from the checksum as well as from the copy.
  const std::size_t n = std::min(levels.size(), kBytes - kLevels);
  out[kSequence] = sequence;
  out[kChecksum] = Checksum(levels.first(n));
  const PortAddressBytes split = SplitPortAddress(port_address);
  out[kUniverseHi] = split.net;
  out[kUniverseLo] = split.sub_uni;
  bytes::PutBe16(out, kLengthHi, kLength);
  std::copy_n(levels.begin(), n, out.begin() + kLevels);
  // Clears what an earlier frame left in out. The zeros add nothing to the sum, so the checksum
  // also holds for the whole level area.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(kLevels + n), out.end(), std::uint8_t{0});
}

}  // namespace lumivane::frame_record

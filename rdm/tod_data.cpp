/*
 * Computes and checks the trailer that follows the UID list of an ArtTodData, and reads UIDs out
 * of the list. TodTrailerMatches tests the length first, then the check value, then the marker.
 * TodCheckValueOf and TodUidAt do no length check of their own, so their callers settle that
 * beforehand.
 */
#include "rdm/tod_data.h"

#include <algorithm>
#include <array>

#include "artnet/bytes.h"
#include "rdm/rdm_protocol.h"

namespace lumivane::rdm {

namespace {

constexpr std::uint32_t kCrcPolynomial = 0x04C11DB7;

// One entry per value of the byte shifted in, so a CRC costs one lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    // The byte starts in the top eight bits, as the CRC is not reflected. For byte 1, seven shifts
    // bring its bit to the top and the eighth replaces it with the polynomial, so entry 1 is
    // 0x04C11DB7.
    std::uint32_t crc = byte << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ kCrcPolynomial : crc << 1;
    table[byte] = crc;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::size_t CheckValueOffset(std::size_t uid_count) {
  return tod_data::kUids + tod_data::kUidBytes * uid_count;
}

}  // namespace

std::uint32_t Crc32Mpeg2(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  for (const std::uint8_t b : bytes) crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ b) & 0xFF];
  return crc;
}

// The count is tested first, so an absurd one is refused before it is multiplied into an offset.
bool TodDataHoldsList(std::size_t datagram_bytes, std::size_t uid_count) {
  return uid_count <= tod_data::kMaxUids &&
         datagram_bytes >= CheckValueOffset(uid_count) + tod_data::kCheckValueBytes + tod_data::kMarkerBytes;
}

std::uint32_t TodCheckValueOf(std::span<const std::uint8_t> packet, std::size_t uid_count) {
  // An empty list leaves this starting value as its check value.
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < uid_count; ++i) {
    const std::size_t at = tod_data::kUids + tod_data::kUidBytes * i + tod_data::kDeviceIdOffset;
    crc = Crc32Mpeg2(packet.subspan(at, tod_data::kDeviceIdBytes), crc);
  }
  return crc;
}

bool TodTrailerMatches(std::span<const std::uint8_t> packet, std::size_t uid_count) {
  // Must come first: the reads and subspans below rely on the packet reaching the end of the
  // marker.
  if (!TodDataHoldsList(packet.size(), uid_count)) return false;
  const std::size_t check_at = CheckValueOffset(uid_count);
  if (bytes::GetBe32(packet, check_at) != TodCheckValueOf(packet, uid_count)) return false;
  const auto marker = packet.subspan(check_at + tod_data::kCheckValueBytes, tod_data::kMarkerBytes);
  return std::equal(marker.begin(), marker.end(), kTodMarker.begin());
}

std::uint64_t TodUidAt(std::span<const std::uint8_t> packet, std::size_t i) {
  std::uint64_t uid = 0;
  const std::size_t at = tod_data::kUids + tod_data::kUidBytes * i;
  // Bytes 7a 70 ff ff ff 00 become 0x7a70ffffff00.
  for (std::size_t k = 0; k < tod_data::kUidBytes; ++k) uid = uid << 8 | bytes::Get8(packet, at + k);
  return uid;
}

}  // namespace lumivane::rdm

// Reading an ArtTodData: whether the datagram holds its whole UID list and trailer, the trailer's check
// value (CRC-32/MPEG-2 over the device-ID bytes of the UIDs) and marker, and the UIDs themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumivane::rdm {

// CRC-32/MPEG-2: polynomial 0x04C11DB7, initial value 0xFFFFFFFF, no reflection, no final XOR. `crc`
// continues an earlier run.
std::uint32_t Crc32Mpeg2(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0xFFFFFFFF);

// True when a datagram of `datagram_bytes` carries `uid_count` UIDs, the check value and the marker, and
// the count is one a datagram can carry at all.
bool TodDataHoldsList(std::size_t datagram_bytes, std::size_t uid_count);

// The check value the UID list of `packet` calls for: the CRC over bytes 2..5 of each of its UIDs, in
// packet order. The caller has checked TodDataHoldsList.
std::uint32_t TodCheckValueOf(std::span<const std::uint8_t> packet, std::size_t uid_count);

// The check value and the marker after the list both match.
bool TodTrailerMatches(std::span<const std::uint8_t> packet, std::size_t uid_count);

// UID i of the list as a 48-bit value, most significant byte first.
std::uint64_t TodUidAt(std::span<const std::uint8_t> packet, std::size_t i);

}  // namespace lumivane::rdm

// The patch list file: a signed 32-bit count, then one packed 14-byte record per device (UID, start slot,
// footprint, Port-Address), all little-endian, no header and no version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "rdm/uid_table.h"

namespace lumivane::patch_file {

inline constexpr std::size_t kCountBytes = 4;
inline constexpr std::size_t kEntryBytes = 14;
// Offsets within one record.
inline constexpr std::size_t kUidAt = 0;  // 8 bytes, the two top ones 0
inline constexpr std::size_t kStartSlotAt = 8;
inline constexpr std::size_t kFootprintAt = 10;
inline constexpr std::size_t kPortAddressAt = 12;
inline constexpr std::uint64_t kUidMask = 0x0000FFFFFFFFFFFFull;
// The largest file a full table makes; anything after it is never looked at.
inline constexpr std::size_t kMaxFileBytes = kCountBytes + kEntryBytes * kUidTableSize;

// What one record holds: the identify flag is not stored.
struct PatchRecord {
  std::uint64_t Uid = 0;
  std::uint16_t StartSlot = 0;
  std::uint16_t Footprint = 0;
  std::uint16_t PortAddress = 0;
  bool operator==(const PatchRecord&) const = default;
};

// Why a file was not taken, with what the user needs to see what is wrong with it.
enum class PatchFileFault : std::uint8_t {
  None,
  CannotOpen,
  NoCount,           // shorter than the 4-byte count
  BadCount,          // negative, or more entries than the table holds
  ShorterThanCount,  // fewer bytes than the count's entries need
};

struct PatchFileContents {
  std::optional<std::vector<PatchRecord>> records;  // nothing when the file is refused
  PatchFileFault fault = PatchFileFault::None;
  std::int32_t count = 0;  // as the file gives it, once it has one
  std::size_t bytes = 0;   // how many bytes were read
};

std::vector<std::uint8_t> EncodePatchFile(std::span<const UidEntry> entries);
// The records of a whole, well-formed file: nothing when the count is negative or above the table's size,
// or the file is shorter than the count says. Every UID is cut to its 48 bits.
PatchFileContents DecodePatchFile(std::span<const std::uint8_t> bytes);
// Reads at most kMaxFileBytes of the file; nothing when it cannot be opened or is not well-formed.
PatchFileContents ReadPatchFile(const std::filesystem::path& path);

}  // namespace lumivane::patch_file

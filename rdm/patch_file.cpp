/*
 * Turns the device table into the patch list's bytes and back. Decoding checks the length before
 * it reads, and on a refusal it sets the fault and leaves records empty, so callers test records
 * first. ReadPatchFile only fetches the bytes and hands them to DecodePatchFile. Both directions
 * share the header's offsets and the same 48-bit cut of the UID.
 */
#include "rdm/patch_file.h"

#include <fstream>

#include "artnet/bytes.h"

namespace lumivane::patch_file {

std::vector<std::uint8_t> EncodePatchFile(std::span<const UidEntry> entries) {
  // Sized once for the whole file: two entries make 4 + 14 * 2 = 32 bytes, the second record
  // starting at 18.
  std::vector<std::uint8_t> out(kCountBytes + kEntryBytes * entries.size());
  const std::span<std::uint8_t> b(out);
  bytes::PutLe32(b, 0, static_cast<std::uint32_t>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::size_t at = kCountBytes + kEntryBytes * k;
    bytes::PutLe64(b, at + kUidAt, entries[k].Uid & kUidMask);
    bytes::PutLe16(b, at + kStartSlotAt, entries[k].StartSlot);
    bytes::PutLe16(b, at + kFootprintAt, entries[k].Footprint);
    bytes::PutLe16(b, at + kPortAddressAt, entries[k].PortAddress);
  }
  return out;
}

PatchFileContents DecodePatchFile(std::span<const std::uint8_t> b) {
  PatchFileContents contents;
  contents.bytes = b.size();
  if (b.size() < kCountBytes) {
    contents.fault = PatchFileFault::NoCount;
    return contents;
  }
  const auto count = static_cast<std::int32_t>(bytes::GetLe32(b, 0));
  // Stored before the range check so that a refusal can still report the number the file gave.
  contents.count = count;
  if (count < 0 || static_cast<std::size_t>(count) > kUidTableSize) {
    contents.fault = PatchFileFault::BadCount;
    return contents;
  }
  const auto n = static_cast<std::size_t>(count);
  // Only a shortage is refused; bytes after the last record are ignored. A count of 3 needs 4 + 42
  // = 46 bytes.
  if (b.size() < kCountBytes + kEntryBytes * n) {
    contents.fault = PatchFileFault::ShorterThanCount;
    return contents;
  }
  // Reached only after every check. A count of 0 gives an empty list, which is a valid file and
  // not the same as no records.
  std::vector<PatchRecord>& records = contents.records.emplace(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = kCountBytes + kEntryBytes * k;
    records[k] = {bytes::GetLe64(b, at + kUidAt) & kUidMask, bytes::GetLe16(b, at + kStartSlotAt),
                  bytes::GetLe16(b, at + kFootprintAt), bytes::GetLe16(b, at + kPortAddressAt)};
  }
  return contents;
}

PatchFileContents ReadPatchFile(const std::filesystem::path& path) {
  PatchFileContents cannot_open;
  cannot_open.fault = PatchFileFault::CannotOpen;
  std::ifstream in(path, std::ios::binary);
  if (!in) return cannot_open;
  std::vector<std::uint8_t> content(kMaxFileBytes);
  in.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
  // A folder opens on this system but cannot be read.
  if (in.bad()) return cannot_open;
  // A file shorter than the buffer ends the read early without setting bad(), so gcount gives the
  // true length; the zero filler must go, or it would be decoded as data.
  content.resize(static_cast<std::size_t>(in.gcount()));
  return DecodePatchFile(content);
}

}  // namespace lumivane::patch_file

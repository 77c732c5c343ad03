// Any bytes as a patch list file. A file the loader takes holds at most a full table of 48-bit UIDs, and
// what it read writes back to the bytes it read them from (with the UIDs' top bytes cleared).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "rdm/patch_file.h"

namespace pf = lumivane::patch_file;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const pf::PatchFileContents decoded = pf::DecodePatchFile(input);
  const auto& records = decoded.records;
  // A refusal always says why, and a file taken never carries a reason.
  if (records.has_value() != (decoded.fault == pf::PatchFileFault::None)) std::abort();
  if (decoded.bytes != size) std::abort();
  if (!records) return 0;
  if (records->size() > lumivane::kUidTableSize) std::abort();
  std::vector<lumivane::UidEntry> entries;
  for (const pf::PatchRecord& r : *records) {
    if (r.Uid > pf::kUidMask) std::abort();
    entries.push_back({r.Uid, r.PortAddress, 0, r.Footprint, r.StartSlot});
  }
  const std::vector<std::uint8_t> written = pf::EncodePatchFile(entries);
  if (written.size() > size) std::abort();
  for (std::size_t i = 0; i < written.size(); ++i) {
    const std::size_t in_record = (i - pf::kCountBytes) % pf::kEntryBytes;
    const bool uid_top_byte = i >= pf::kCountBytes && (in_record == 6 || in_record == 7);
    if (written[i] != (uid_top_byte ? 0 : input[i])) std::abort();
  }
  return 0;
}

// Any bytes as ArtTodData from a few nodes (the first byte of each datagram after its header picks the
// sender): the tables collected never list a UID twice, are whole only when they hold UidTotal UIDs (or
// the node said TodNak), and each UID found is in the table that says it lists it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/datagram_split.h"
#include "rdm/tod_collector.h"

#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumivane::rdm::TodCollector collector;
  for (const auto datagram : lumivane::fuzz::SplitIntoDatagrams({data, size})) {
    const std::uint32_t from = 0x0A000000u | (datagram.size() > 12 ? datagram[12] % 4 : 0);
    collector.Add(lumivane::rdm::TodBlockOf(datagram, from));
  }
  for (const lumivane::rdm::TodTable& t : collector.Tables()) {
    const auto uids = t.Uids();
    std::unordered_set<std::uint64_t> seen(uids.begin(), uids.end());
    if (seen.size() != uids.size()) std::abort();
    if (t.Complete() && !t.nak && uids.size() < t.uid_total) std::abort();
    for (const std::uint64_t uid : uids) {
      if (uid > 0xFFFFFFFFFFFFull || !collector.TableWith(uid).has_value()) std::abort();
    }
  }
  if (collector.AllComplete() != collector.IncompletePortAddresses().empty()) std::abort();
  return 0;
}

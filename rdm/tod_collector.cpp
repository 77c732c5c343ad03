/*
 * Turns ArtTodData datagrams into blocks and files each block under its node, bind index and
 * Port-Address. TodBlockOf does the reading and TodCollector::Add the filing; the queries then
 * work on the tables in the order they were first heard. Completeness is worked out from the
 * blocks on each call, so it cannot lag behind them.
 */
#include "rdm/tod_collector.h"

#include <algorithm>
#include <unordered_set>

#include "rdm/art_tod.h"
#include "rdm/rdm_protocol.h"
#include "rdm/tod_data.h"

namespace lumivane::rdm {

namespace {
constexpr std::uint8_t kTodNak = 0xFF;
}  // namespace

TodBlock TodBlockOf(std::span<const std::uint8_t> datagram, std::uint32_t from) {
  const ArtTodData t = ParseArtTodData(datagram);
  TodBlock b{from, t.bind_index, t.port_address, t.command_response, t.uid_total, t.block_count, {}};
  // A standard node appends nothing after its list: the UIDs held whole are taken, however many
  // UidCount claims.
  const std::size_t held =
      datagram.size() > tod_data::kUids ? (datagram.size() - tod_data::kUids) / tod_data::kUidBytes : 0;
  // Both limits matter: UidCount may claim more than arrived, and a longer datagram may carry
  // other bytes after its list.
  for (std::size_t i = 0; i < std::min<std::size_t>(t.uid_count, held); ++i)
    b.uids.push_back(TodUidAt(datagram, i));
  return b;
}

// The map yields blocks by number, not by arrival, so the order is the same however the datagrams
// came.
std::vector<std::uint64_t> TodTable::Uids() const {
  std::vector<std::uint64_t> uids;
  std::unordered_set<std::uint64_t> seen;
  for (const auto& [number, block] : blocks) {
    for (const std::uint64_t uid : block) {
      if (seen.insert(uid).second) uids.push_back(uid);
    }
  }
  return uids;
}

// Counts distinct UIDs: with a total of 3, blocks {A, B} and {B} give 2 and the table stays
// incomplete. A total of 0 is complete at once.
bool TodTable::Complete() const { return nak || Uids().size() >= uid_total; }

void TodCollector::Add(const TodBlock& block) {
  auto it = std::find_if(tables_.begin(), tables_.end(), [&](const TodTable& t) {
    return t.node == block.node && t.bind_index == block.bind_index && t.port_address == block.port_address;
  });
  if (it == tables_.end()) {
    tables_.push_back({block.node, block.bind_index, block.port_address, block.uid_total, false, {}});
    // push_back may move the tables, so the iterator is taken anew.
    it = tables_.end() - 1;
  }
  // A TodNak leaves the held blocks in place; the next block that is not a TodNak clears them
  // below.
  if (block.command_response == kTodNak) {
    it->nak = true;
    return;
  }
  if (it->nak || it->uid_total != block.uid_total) {
    it->nak = false;
    it->uid_total = block.uid_total;
    it->blocks.clear();
  }
  it->blocks[block.block_count] = block.uids;
}

bool TodCollector::AllComplete() const {
  return std::all_of(tables_.begin(), tables_.end(), [](const TodTable& t) { return t.Complete(); });
}

std::vector<std::uint16_t> TodCollector::IncompletePortAddresses() const {
  std::vector<std::uint16_t> pas;
  for (const TodTable& t : tables_) {
    // Several nodes may share a Port-Address; it is listed once.
    if (!t.Complete() && std::find(pas.begin(), pas.end(), t.port_address) == pas.end()) {
      pas.push_back(t.port_address);
    }
  }
  return pas;
}

std::optional<TodTable> TodCollector::TableWith(std::uint64_t uid) const {
  for (const TodTable& t : tables_) {
    for (const auto& [number, block] : t.blocks) {
      if (std::find(block.begin(), block.end(), uid) != block.end()) return t;
    }
  }
  return std::nullopt;
}

}  // namespace lumivane::rdm

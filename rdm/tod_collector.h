// ArtTodData collected into whole tables: one table per node, bind index and Port-Address, its blocks
// (BlockCount) gathered until it holds UidTotal UIDs. Any standard node's ArtTodData serves; nothing here
// looks for a trailer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace lumivane::rdm {

// What one ArtTodData brings.
struct TodBlock {
  std::uint32_t node = 0;  // the sender, host order
  std::uint8_t bind_index = 0;
  std::uint16_t port_address = 0;
  std::uint8_t command_response = 0;  // 0 TodFull, 0xFF TodNak
  std::uint16_t uid_total = 0;
  std::uint8_t block_count = 0;
  std::vector<std::uint64_t> uids;
};

// Reads an ArtTodData whose ID and OpCode the caller has recognised: only the UIDs the datagram holds
// whole are taken, however many UidCount claims.
TodBlock TodBlockOf(std::span<const std::uint8_t> datagram, std::uint32_t from);

struct TodTable {
  std::uint32_t node = 0;
  std::uint8_t bind_index = 0;
  std::uint16_t port_address = 0;
  std::uint16_t uid_total = 0;
  bool nak = false;  // the node answered TodNak: it has no table to give
  std::map<std::uint8_t, std::vector<std::uint64_t>> blocks;

  // Every UID of the blocks held, in block order, each once.
  std::vector<std::uint64_t> Uids() const;
  bool Complete() const;
};

class TodCollector {
 public:
  // A block of a table already held replaces the block of the same number; a block announcing another
  // UidTotal starts the table afresh (the node's table changed between blocks).
  void Add(const TodBlock& block);

  const std::vector<TodTable>& Tables() const { return tables_; }
  bool AllComplete() const;
  // The Port-Addresses whose tables are not whole yet, to ask again.
  std::vector<std::uint16_t> IncompletePortAddresses() const;
  // The table that lists `uid`, if any (the first heard when two nodes report it).
  std::optional<TodTable> TableWith(std::uint64_t uid) const;

 private:
  std::vector<TodTable> tables_;
};

}  // namespace lumivane::rdm

/*
 * Implements a ring of slots steered by two counters that only grow. A push fills the slot at
 * pushed_ modulo capacity_ and then raises pushed_; a pop empties the slot at popped_ modulo
 * capacity_ and then raises popped_. Their difference is the number waiting, so full and empty
 * need neither a flag nor a spare slot.
 */
#include "platform/datagram_queue.h"

#include <algorithm>

namespace platform {

DatagramQueue::DatagramQueue(std::size_t capacity)
    : capacity_(capacity), slots_(std::make_unique_for_overwrite<Slot[]>(capacity)) {}

bool DatagramQueue::Push(std::span<const std::uint8_t> bytes, std::uint32_t from_address,
                         std::uint16_t from_port) {
  const std::uint64_t pushed = pushed_.load(std::memory_order_relaxed);
  // With capacity 4, pushed 6 and popped 2, the newcomer is dropped; once popped is 3 it goes into
  // slot 6 % 4 = 2, the one just freed. A capacity of 0 counts as full, so the modulo below never
  // divides by zero.
  if (pushed - popped_.load(std::memory_order_acquire) == capacity_) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  const std::size_t kept = std::min(bytes.size(), kMaxDatagramBytes);
  Slot& slot = slots_[pushed % capacity_];
  std::copy_n(bytes.begin(), kept, slot.bytes.begin());
  slot.size = kept;
  slot.from_address = from_address;
  slot.from_port = from_port;
  pushed_.store(pushed + 1, std::memory_order_release);
  return true;
}

std::size_t DatagramQueue::PushAll(std::span<const Arrival> arrivals) {
  std::size_t kept = 0;
  for (const Arrival& a : arrivals) {
    if (Push(a.bytes, a.from_address, a.from_port)) ++kept;
  }
  return kept;
}

bool DatagramQueue::Pop(Datagram& out) {
  const std::uint64_t popped = popped_.load(std::memory_order_relaxed);
  if (pushed_.load(std::memory_order_acquire) == popped) return false;
  const Slot& slot = slots_[popped % capacity_];
  // Only the kept bytes are copied: a slot still holds the tail of whatever longer datagram used it
  // before, and that must not show through.
  std::copy_n(slot.bytes.begin(), slot.size, out.bytes.begin());
  std::fill(out.bytes.begin() + static_cast<std::ptrdiff_t>(slot.size), out.bytes.end(), std::uint8_t{0});
  out.size = slot.size;
  out.from_address = slot.from_address;
  out.from_port = slot.from_port;
  popped_.store(popped + 1, std::memory_order_release);
  return true;
}

bool DatagramQueue::IsEmpty() const {
  return pushed_.load(std::memory_order_acquire) == popped_.load(std::memory_order_relaxed);
}

}  // namespace platform

#include "platform/datagram_queue.h"

#include <algorithm>

namespace platform {

DatagramQueue::DatagramQueue(std::size_t capacity)
    : capacity_(capacity), slots_(std::make_unique_for_overwrite<Slot[]>(capacity)) {}

bool DatagramQueue::Push(std::span<const std::uint8_t> bytes, std::uint32_t from_address,
                         std::uint16_t from_port) {
  const std::lock_guard lock(mutex_);
  return PushLocked(bytes, from_address, from_port);
}

std::size_t DatagramQueue::PushAll(std::span<const Arrival> arrivals) {
  std::size_t kept = 0;
  const std::lock_guard lock(mutex_);
  for (const Arrival& a : arrivals) {
    if (PushLocked(a.bytes, a.from_address, a.from_port)) ++kept;
  }
  return kept;
}

bool DatagramQueue::PushLocked(std::span<const std::uint8_t> bytes, std::uint32_t from_address,
                               std::uint16_t from_port) {
  const std::size_t kept = std::min(bytes.size(), kMaxDatagramBytes);
  if (count_ == capacity_) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  Slot& slot = slots_[(head_ + count_) % capacity_];
  std::copy_n(bytes.begin(), kept, slot.bytes.begin());
  slot.size = kept;
  slot.from_address = from_address;
  slot.from_port = from_port;
  ++count_;
  return true;
}

bool DatagramQueue::Pop(Datagram& out) {
  const std::lock_guard lock(mutex_);
  if (count_ == 0) return false;
  const Slot& slot = slots_[head_];
  // Only the kept bytes are copied: a slot still holds the tail of whatever longer datagram used it
  // before, and that must not show through.
  std::copy_n(slot.bytes.begin(), slot.size, out.bytes.begin());
  std::fill(out.bytes.begin() + static_cast<std::ptrdiff_t>(slot.size), out.bytes.end(), std::uint8_t{0});
  out.size = slot.size;
  out.from_address = slot.from_address;
  out.from_port = slot.from_port;
  head_ = (head_ + 1) % capacity_;
  --count_;
  return true;
}

bool DatagramQueue::IsEmpty() const {
  const std::lock_guard lock(mutex_);
  return count_ == 0;
}

}  // namespace platform

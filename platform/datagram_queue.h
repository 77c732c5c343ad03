// Bounded first-in first-out store of received datagrams between the receive thread and the
// user-interface thread: one thread pushes, one other thread pops, and neither ever waits for the other
// (no lock: under a flood, a lock held by one side put the other to sleep and woke it again for every
// few datagrams). Every slot is allocated up front, so receiving never allocates; the slots are
// left unwritten until a datagram arrives, so the system maps their pages only as the queue first fills
// (zeroing all of them at start was some 6 MB of memory written before the first window could paint).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/datagram_sender.h"

namespace platform {

class DatagramQueue {
 public:
  explicit DatagramQueue(std::size_t capacity);

  // Keeps at most kMaxDatagramBytes of bytes. When every slot is taken the newcomer is dropped and
  // counted, so what is already waiting keeps its arrival order. Returns whether it was kept.
  bool Push(std::span<const std::uint8_t> bytes, std::uint32_t from_address, std::uint16_t from_port);

  struct Arrival {
    std::span<const std::uint8_t> bytes;
    std::uint32_t from_address = 0;
    std::uint16_t from_port = 0;
  };
  // Each in turn, as Push does. Returns how many were kept.
  std::size_t PushAll(std::span<const Arrival> arrivals);

  // The oldest datagram; out.bytes past out.size read zero. False, with out untouched, when empty.
  bool Pop(Datagram& out);

  // For the popping thread.
  bool IsEmpty() const;
  std::uint64_t DroppedCount() const { return dropped_.load(std::memory_order_relaxed); }
  std::size_t Capacity() const { return capacity_; }

 private:
  // A slot's bytes are read only up to the size its own Push wrote.
  struct Slot {
    std::array<std::uint8_t, kMaxDatagramBytes> bytes;
    std::size_t size;
    std::uint32_t from_address;
    std::uint16_t from_port;
  };

  std::size_t capacity_;
  std::unique_ptr<Slot[]> slots_;
  // Datagrams popped and pushed since the start; each written by its own thread only, and published
  // after the slot it concerns: a slot is read only once pushed_ says it was written, and written again
  // only once popped_ says it was read. Apart, so that the two threads do not share a cache line.
  alignas(64) std::atomic<std::uint64_t> popped_{0};
  alignas(64) std::atomic<std::uint64_t> pushed_{0};
  std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace platform

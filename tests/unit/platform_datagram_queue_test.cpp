// The bounded queue between the receive thread and the user-interface thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/datagram_queue.h"

namespace platform {
namespace {

// Pushes byte vectors into a DatagramQueue and checks what Pop hands back: order, sender, length,
// the cut at 1500 bytes and the running count of refused pushes. All cases but one stay on a
// single thread, so their outcome follows from the sequence of calls alone; the remaining one puts
// a pusher and a taker on two threads and compares what each noted down. Where Filled supplies the
// payload, its repeated byte value tells which datagram came out. The same Datagram is reused
// between pops, so its fields must be checked before the next Pop overwrites them.
std::vector<std::uint8_t> Filled(std::size_t size, std::uint8_t value) {
  return std::vector<std::uint8_t>(size, value);
}

TEST(DatagramQueue, GivesDatagramsBackInArrivalOrderWithTheirSender) {
  DatagramQueue queue(4);
  const std::vector<std::uint8_t> first = {0x41, 0x72, 0x74};
  const std::vector<std::uint8_t> second = {0x01};
  ASSERT_TRUE(queue.Push(first, 0xC0000202u, 6454));
  ASSERT_TRUE(queue.Push(second, 0xC0000203u, 50000));

  Datagram out;
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.size, 3u);
  EXPECT_EQ(out.bytes[0], 0x41);
  EXPECT_EQ(out.bytes[2], 0x74);
  EXPECT_EQ(out.from_address, 0xC0000202u);
  EXPECT_EQ(out.from_port, 6454);

  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.size, 1u);
  EXPECT_EQ(out.bytes[0], 0x01);
  EXPECT_EQ(out.from_address, 0xC0000203u);
  EXPECT_EQ(out.from_port, 50000);

  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_FALSE(queue.Pop(out));
}

TEST(DatagramQueue, KeepsTheFirst1500BytesOfALongerDatagram) {
  DatagramQueue queue(1);
  std::vector<std::uint8_t> bytes = Filled(2000, 0x11);
  // The two marks sit on either side of the cut: index 1499 is the last byte kept, index 1500 the
  // first one lost.
  bytes[1499] = 0x22;
  bytes[1500] = 0x33;
  ASSERT_TRUE(queue.Push(bytes, 1, 2));
  Datagram out;
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.size, 1500u);
  EXPECT_EQ(out.bytes[1499], 0x22);
}

TEST(DatagramQueue, FullQueueDropsTheNewestAndCountsIt) {
  DatagramQueue queue(2);
  EXPECT_TRUE(queue.Push(Filled(1, 0xA0), 1, 1));
  EXPECT_TRUE(queue.Push(Filled(1, 0xA1), 1, 1));
  EXPECT_FALSE(queue.Push(Filled(1, 0xA2), 1, 1));
  EXPECT_FALSE(queue.Push(Filled(1, 0xA3), 1, 1));
  EXPECT_EQ(queue.DroppedCount(), 2u);

  Datagram out;
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.bytes[0], 0xA0);
  // One slot free again: the next arrival is kept, behind the one still waiting.
  EXPECT_TRUE(queue.Push(Filled(1, 0xA4), 1, 1));
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.bytes[0], 0xA1);
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.bytes[0], 0xA4);
  EXPECT_FALSE(queue.Pop(out));
  // The count is cumulative: neither popping nor the later successful push lowers it.
  EXPECT_EQ(queue.DroppedCount(), 2u);
}

TEST(DatagramQueue, ABurstPushedAtOnceKeepsItsOrderUntilFullAndDropsAndCountsTheRest) {
  DatagramQueue queue(3);
  // Takes one slot beforehand, so the burst meets a partly filled queue with 3 - 1 = 2 slots left.
  ASSERT_TRUE(queue.Push(Filled(1, 0xB0), 1, 1));
  const std::vector<std::uint8_t> a = Filled(2, 0xB1);
  const std::vector<std::uint8_t> b = Filled(1600, 0xB2);
  const std::vector<std::uint8_t> c = Filled(3, 0xB3);
  const std::vector<DatagramQueue::Arrival> burst{
      {a, 0xC0000202u, 6454}, {b, 0xC0000203u, 6455}, {c, 0xC0000204u, 6456}};
  EXPECT_EQ(queue.PushAll(burst), 2u);  // room for two: the third of the burst is dropped
  EXPECT_EQ(queue.DroppedCount(), 1u);

  Datagram out;
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.bytes[0], 0xB0);
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.size, 2u);
  EXPECT_EQ(out.bytes[1], 0xB1);
  EXPECT_EQ(out.from_address, 0xC0000202u);
  EXPECT_EQ(out.from_port, 6454);
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.size, 1500u);  // cut as a single push cuts it
  EXPECT_EQ(out.bytes[1499], 0xB2);
  EXPECT_EQ(out.from_port, 6455);
  EXPECT_FALSE(queue.Pop(out));
  EXPECT_EQ(queue.PushAll({}), 0u);
}

TEST(DatagramQueue, ATakerOnAnotherThreadGetsEveryKeptDatagramOnceInOrder) {
  // The receive thread pushes while the user-interface thread pops: each datagram carries its number;
  // the pusher counts those the full queue refused. Whatever the two threads' timing, the taker sees
  // exactly the kept ones, whole, in the order pushed.
  constexpr std::uint32_t kDatagrams = 200'000;
  DatagramQueue queue(64);
  // Only the pusher writes kept and refused, without a lock; the test thread may read them only
  // after join().
  std::vector<std::uint32_t> kept;
  std::uint64_t refused = 0;
  std::atomic<bool> done{false};
  std::thread pusher([&] {
    std::vector<std::uint8_t> bytes(530);
    for (std::uint32_t n = 0; n < kDatagrams; ++n) {
      // The number goes into the first four bytes and its low byte into the last one, so a
      // datagram mixed from two pushes tends to disagree with itself: n = 513 puts 1 into
      // bytes[529].
      std::memcpy(bytes.data(), &n, sizeof n);
      bytes[529] = static_cast<std::uint8_t>(n);
      if (queue.Push(bytes, n, 6454)) {
        kept.push_back(n);
      } else {
        ++refused;
      }
    }
    done = true;
  });
  std::vector<std::uint32_t> taken;
  bool whole = true;
  Datagram out;
  // done must be read before IsEmpty(). Once done is true no push can follow, so an empty queue is
  // then final; tested the other way round, a last push could slip in between the two reads and be
  // left behind.
  while (!done || !queue.IsEmpty()) {
    if (!queue.Pop(out)) continue;
    std::uint32_t n = 0;
    std::memcpy(&n, out.bytes.data(), sizeof n);
    // One sticky flag gathers the result, so a single torn datagram fails the test without a
    // message for each of the many taken.
    whole =
        whole && out.size == 530 && out.bytes[529] == static_cast<std::uint8_t>(n) && out.from_address == n;
    taken.push_back(n);
  }
  pusher.join();
  EXPECT_TRUE(whole);
  EXPECT_EQ(taken, kept);
  EXPECT_EQ(queue.DroppedCount(), refused);
  EXPECT_EQ(taken.size() + refused, kDatagrams);
}

TEST(DatagramQueue, ShortDatagramReadsZeroPastItsEndAfterALongOneUsedTheSlot) {
  // A single slot forces the second push to reuse the one that held 530 bytes of 0xEE. The same
  // out is reused too, so bytes 18 to 529 must be zeroed somewhere between push and pop.
  DatagramQueue queue(1);
  ASSERT_TRUE(queue.Push(Filled(530, 0xEE), 1, 1));
  Datagram out;
  ASSERT_TRUE(queue.Pop(out));
  ASSERT_TRUE(queue.Push(Filled(18, 0x07), 1, 1));
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.size, 18u);
  EXPECT_EQ(out.bytes[17], 0x07);
  EXPECT_EQ(out.bytes[18], 0x00);
  EXPECT_EQ(out.bytes[529], 0x00);
}

TEST(DatagramQueue, WrapsAroundItsSlotsManyTimes) {
  DatagramQueue queue(3);
  Datagram out;
  // Two datagrams per round do not divide evenly into three slots, so if slots are used in turn
  // the rounds start at slot 0, 2, 1, 0 and some pairs straddle the end.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(queue.Push(Filled(1, static_cast<std::uint8_t>(i)), 1, 1));
    ASSERT_TRUE(queue.Push(Filled(1, static_cast<std::uint8_t>(i + 100)), 1, 1));
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(out.bytes[0], i);
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(out.bytes[0], i + 100);
  }
  EXPECT_EQ(queue.DroppedCount(), 0u);
}

TEST(DatagramQueue, WithNoSlotsDropsEverything) {
  DatagramQueue queue(0);
  // With a capacity of zero the queue is full from the start, and the refusal is still counted.
  EXPECT_FALSE(queue.Push(Filled(1, 1), 1, 1));
  Datagram out;
  EXPECT_FALSE(queue.Pop(out));
  EXPECT_EQ(queue.DroppedCount(), 1u);
}

}  // namespace
}  // namespace platform

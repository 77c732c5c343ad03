// A flood cannot hold back the ArtDmx stream: with the receive queue full, a tick that falls due runs
// after at most one more datagram, on the virtual clock where each datagram takes a millisecond.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/datagram_delivery.h"
#include "platform/datagram_queue.h"
#include "platform/datagram_source.h"
#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"

namespace {

using namespace std::chrono_literals;
using lumivane::DatagramDelivery;
using lumivane::golden::ArtPollReply;
using lumivane::golden::PollReplyFields;
using lumivane::testing::TestProgram;

constexpr std::size_t kQueueCapacity = 4096;  // as the program's receive queue
constexpr auto kTickPeriod = 40ms;
constexpr auto kTimePerDatagram = 1ms;
constexpr std::uint32_t kNodeAddress = 0xC0A80114;  // 192.168.1.20

class QueueSource final : public platform::DatagramSource {
 public:
  explicit QueueSource(platform::DatagramQueue& queue) : queue_(queue) {}
  bool TakeDatagram(platform::Datagram& out) override { return queue_.Pop(out); }
  bool HasDatagram() const override { return !queue_.IsEmpty(); }

 private:
  platform::DatagramQueue& queue_;
};

TEST(DatagramDelivery, ATickDueDuringAFullQueueRunsAfterAtMostOneMoreDatagram) {
  TestProgram program;
  auto& f = program.Form1();
  f.PageControl1->UserShowPage(f.PageControl1->FindPage("TabSheet3"));  // the DMX page: ticks send ArtDmx
  program.Endpoint().Take();

  platform::DatagramQueue queue(kQueueCapacity);
  for (std::size_t k = 0; queue.Push(ArtPollReply([k] {
                                       PollReplyFields node;
                                       node.mac[4] = static_cast<std::uint8_t>(k >> 8);
                                       node.mac[5] = static_cast<std::uint8_t>(k);
                                       return node;
                                     }()),
                                     kNodeAddress, 6454);
       ++k) {
  }
  ASSERT_EQ(queue.DroppedCount(), 1u);  // full: the 4,097th was refused
  QueueSource source(queue);
  std::size_t delivered = 0;
  DatagramDelivery delivery(program.Application().Queue(), [&](auto datagram, auto from) {
    program.Receive(datagram, std::string(from));
    program.Clock().Advance(kTimePerDatagram);
    ++delivered;
  });
  delivery.SetSource(source);
  delivery.Arrived();

  // Each tick due is posted by the timer at its time; the messages run one at a time, as the
  // user-interface thread runs them.
  auto next_tick = program.Clock().Now() + kTickPeriod;
  while (program.Application().RunOne(0ns)) {
    if (program.Clock().Now() >= next_tick) {
      program.Timers().FireAll();
      next_tick += kTickPeriod;
    }
  }
  ASSERT_EQ(delivered, kQueueCapacity);

  const auto sent = program.Endpoint().Take();
  ASSERT_GE(sent.size(), 100u);  // 4,096 ms of datagrams: a hundred ticks, each with its ArtDmx
  EXPECT_LE(sent.front().at, kTickPeriod + kTimePerDatagram);
  for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].bytes.size(), 530u);
    EXPECT_LE(sent[i + 1].at - sent[i].at, kTickPeriod + kTimePerDatagram);
  }
  EXPECT_EQ(program.Form1().Nodes.NodeCount, 256u);
}

}  // namespace

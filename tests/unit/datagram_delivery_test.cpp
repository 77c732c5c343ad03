// A flood cannot hold back the ArtDmx stream: with the receive queue full, a tick that falls due runs
// after at most one more datagram, on the virtual clock where each datagram takes a millisecond. One
// message hands over several datagrams, in arrival order, and gives way to whatever else waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/datagram_delivery.h"
#include "app/program.h"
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

constexpr std::size_t kQueueCapacity = 16384;  // as the program's receive queue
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
  ASSERT_EQ(queue.DroppedCount(), 1u);  // full: the 16,385th was refused
  QueueSource source(queue);
  std::size_t delivered = 0;
  auto next_tick = program.Clock().Now() + kTickPeriod;
  DatagramDelivery delivery(program.Application().Queue(), [&](auto datagram, auto from) {
    program.Receive(datagram, std::string(from));
    program.Clock().Advance(kTimePerDatagram);
    ++delivered;
    // The timer thread posts each tick at its time, whatever the user-interface thread is doing.
    if (program.Clock().Now() >= next_tick) {
      program.Timers().FireAll();
      next_tick += kTickPeriod;
    }
  });
  delivery.SetSource(source);
  delivery.Arrived();

  // The messages run one at a time, as the user-interface thread runs them.
  while (program.Application().RunOne(0ns)) {
  }
  ASSERT_EQ(delivered, kQueueCapacity);

  const auto sent = program.Endpoint().Take();
  ASSERT_GE(sent.size(), 400u);  // 16,384 ms of datagrams: four hundred ticks, each with its ArtDmx
  EXPECT_LE(sent.front().at, kTickPeriod + kTimePerDatagram);
  for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].bytes.size(), 530u);
    EXPECT_LE(sent[i + 1].at - sent[i].at, kTickPeriod + kTimePerDatagram);
  }
  EXPECT_EQ(program.Form1().Nodes.NodeCount, 256u);
}

// What the user-interface thread ran, in order: "d<n>" for the n-th datagram (its first byte), "m" for
// another message.
class RunLog {
 public:
  void Datagram(std::span<const std::uint8_t> bytes) { entries_.push_back("d" + std::to_string(bytes[0])); }
  void Message() { entries_.push_back("m"); }
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

void PushNumbered(platform::DatagramQueue& queue, std::uint8_t first, std::uint8_t count) {
  for (std::uint8_t i = 0; i < count; ++i) {
    const std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(first + i), 0x41};
    ASSERT_TRUE(queue.Push(bytes, kNodeAddress, 6454));
  }
}

TEST(DatagramDelivery, OneMessageHandsOverSeveralDatagramsInArrivalOrderAndOnePostServesAFlood) {
  vcl::MessageQueue messages(16);
  platform::DatagramQueue queue(64);
  QueueSource source(queue);
  RunLog log;
  std::vector<std::string> senders;
  DatagramDelivery delivery(messages, [&](auto datagram, auto from) {
    log.Datagram(datagram);
    senders.emplace_back(from);
  });
  delivery.SetSource(source);
  PushNumbered(queue, 0, 40);
  // The receive thread says so after each datagram queued: one delivery waits, however many came.
  for (int i = 0; i < 40; ++i) delivery.Arrived();
  EXPECT_EQ(messages.Size(), 1u);

  std::vector<std::size_t> delivered_after_each;
  while (auto message = messages.Take(0ns)) {
    message();
    delivered_after_each.push_back(delivery.Delivered());
  }
  EXPECT_EQ(delivered_after_each, (std::vector<std::size_t>{16, 32, 40}));
  ASSERT_EQ(log.Entries().size(), 40u);
  for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(log.Entries()[i], "d" + std::to_string(i));
  EXPECT_EQ(senders.front(), "192.168.1.20");

  // Empty again: the next datagram posts a new delivery.
  PushNumbered(queue, 40, 1);
  delivery.Arrived();
  ASSERT_EQ(messages.Size(), 1u);
  messages.Take(0ns)();
  EXPECT_EQ(log.Entries().back(), "d40");
}

TEST(DatagramDelivery, AMessagePostedWhileADatagramIsHandledRunsBeforeTheNextDatagram) {
  struct Case {
    const char* what;
    bool slotted;  // a tick's slot, or a plain post as a user's request
  };
  for (const Case c : {Case{"tick", true}, Case{"plain message", false}}) {
    SCOPED_TRACE(c.what);
    vcl::MessageQueue messages(16);
    platform::DatagramQueue queue(64);
    QueueSource source(queue);
    RunLog log;
    DatagramDelivery delivery(messages, [&](auto datagram, auto) {
      log.Datagram(datagram);
      if (datagram[0] != 3) return;
      const auto message = [&log] { log.Message(); };
      if (c.slotted) {
        messages.PostOnce(lumivane::kTickSlot, message);
      } else {
        messages.Post(message);
      }
    });
    delivery.SetSource(source);
    PushNumbered(queue, 0, 8);
    delivery.Arrived();
    while (auto message = messages.Take(0ns)) message();
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"d0", "d1", "d2", "d3", "m", "d4", "d5", "d6", "d7"}));
  }
}

TEST(DatagramDelivery, AHandlerThatThrowsLeavesTheRestOnTheirWay) {
  vcl::MessageQueue messages(16);
  platform::DatagramQueue queue(8);
  QueueSource source(queue);
  RunLog log;
  DatagramDelivery delivery(messages, [&](auto datagram, auto) {
    log.Datagram(datagram);
    if (datagram[0] == 1) throw std::runtime_error("bad datagram");
  });
  delivery.SetSource(source);
  PushNumbered(queue, 0, 4);
  delivery.Arrived();
  while (auto message = messages.Take(0ns)) {
    try {
      message();
    } catch (const std::runtime_error&) {
      log.Message();
    }
  }
  // No datagram arrived after the failure, and still the last two were handed over.
  EXPECT_EQ(log.Entries(), (std::vector<std::string>{"d0", "d1", "m", "d2", "d3"}));
}

}  // namespace

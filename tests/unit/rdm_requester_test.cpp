// The E1.20 request layer on the fake endpoint and the virtual clock: exact-length unicast requests,
// replies matched by UID, transaction and PID, retries, NACK, ACK_TIMER with QUEUED_MESSAGE, and
// ACK_OVERFLOW joined.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "rdm/rdm_requester.h"
#include "tests/support/fake_endpoint.h"

namespace {

namespace rdm = lumivane::rdm;
using lumivane::testing::BytesMatch;
using lumivane::testing::FakeEndpoint;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// The same UID goes out as the six bytes 7A 70 00 00 00 01, high byte first, and shows in failure
// texts as 7a70:00000001.
constexpr std::uint64_t kUid = 0x7A7000000001;
constexpr std::uint32_t kNode = 0x0A000007;  // 10.0.0.7

// An ArtRdm reply as a device behind a node sends it; the checksum is summed here, by hand.
Bytes Reply(std::uint8_t transaction, std::uint8_t response_type, std::uint8_t command_class,
            std::uint16_t pid, const Bytes& data, std::uint64_t source = kUid,
            std::uint8_t checksum_error = 0) {
  // Twenty-four bytes of ArtRdm header, so the RDM message starts at offset 24. Counting on from
  // there, the transaction number lands at offset 38, the command class at 43, the PID at 44 and
  // 45, and the data at 47. The tests below index sent datagrams by these same offsets.
  Bytes p = {'A',  'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x83, 0, 14,
             0x01, 0,   0,   0,   0,   0,   0,   0, 0,    0x01, 0, 0x23};
  // The message length is 24 plus the data although 23 fixed bytes are listed: RDM counts the
  // start code 0xCC in its length, and ArtRdm does not carry that byte. The data length in the
  // last field goes without the 24.
  const Bytes message = {0x01,
                         static_cast<std::uint8_t>(24 + data.size()),
                         0x88,
                         0x88,
                         0x00,
                         0x00,
                         0x00,
                         0x01,  // to the controller
                         static_cast<std::uint8_t>(source >> 40),
                         static_cast<std::uint8_t>(source >> 32),
                         static_cast<std::uint8_t>(source >> 24),
                         static_cast<std::uint8_t>(source >> 16),
                         static_cast<std::uint8_t>(source >> 8),
                         static_cast<std::uint8_t>(source),
                         transaction,
                         response_type,
                         0x00,  // message count
                         0x00,
                         0x00,  // sub-device
                         command_class,
                         static_cast<std::uint8_t>(pid >> 8),
                         static_cast<std::uint8_t>(pid),
                         static_cast<std::uint8_t>(data.size())};
  p.insert(p.end(), message.begin(), message.end());
  p.insert(p.end(), data.begin(), data.end());
  // The sum starts at 0xCC because the start code belongs to the RDM checksum but is absent from
  // the datagram. The loop must run before the two checksum bytes are appended, or they would be
  // added into their own sum. A nonzero checksum_error then shifts the result, which gives a reply
  // that is right except for its checksum.
  unsigned sum = 0xCC;
  for (std::size_t i = 24; i < p.size(); ++i) sum += p[i];
  sum += checksum_error;
  p.push_back(static_cast<std::uint8_t>(sum >> 8));
  p.push_back(static_cast<std::uint8_t>(sum));
  return p;
}

constexpr std::uint8_t kAck = 0x00, kAckTimer = 0x01, kNack = 0x02, kAckOverflow = 0x03;
constexpr std::uint8_t kGetResponse = 0x21, kSetResponse = 0x31;

class RdmRequesterTest : public ::testing::Test {
 protected:
  // Port-Address 0x0123 in the route is what the expected packets show split up, as Net 0x01 and
  // Sub-Net and Universe 0x23.
  rdm::RdmCall Call(std::uint16_t pid, rdm::CommandClass cc = rdm::CommandClass::Get, Bytes data = {}) {
    rdm::RdmCall c;
    c.uid = kUid;
    c.route = {kNode, 0x0123};
    c.command_class = cc;
    c.pid = pid;
    c.data = std::move(data);
    return c;
  }

  void Submit(rdm::RdmCall c) {
    // Answers are collected in the order the callbacks run, so a test can check both how many
    // calls have ended and which ended first. The callback holds a pointer to the fixture, which
    // outlives the requester's use of it here.
    requester.Submit(std::move(c), [this](const rdm::RdmAnswer& a) { answers.push_back(a); });
  }

  // The one datagram sent since the last look, checked to go to the node; its transaction number.
  std::uint8_t SentTransaction() {
    // Take empties the endpoint, so a later count or look sees just what was sent after this
    // point.
    const auto sent = endpoint.Take();
    EXPECT_EQ(sent.size(), 1u);
    // The size check comes before the read at offset 38. 0xEE stands for a failed look and matches
    // no transaction number the tests expect, so a test that compares the result fails too instead
    // of reading past the datagram.
    if (sent.size() != 1 || sent[0].bytes.size() < 39) return 0xEE;
    EXPECT_EQ(sent[0].host, "10.0.0.7");
    EXPECT_EQ(sent[0].port, 6454);
    return sent[0].bytes[38];
  }

  // The clock has to move before Step, since Step judges timeouts and waits by the time it finds.
  // Tests use this to stand one millisecond before a deadline and then exactly on it.
  void AdvanceTo(milliseconds t) {
    clock.Set(t);
    requester.Step();
  }

  // Members are built in the order they are declared: the endpoint takes the clock, and the
  // requester takes both, so the clock must stay first and the requester after the endpoint.
  platform::VirtualClock clock;
  FakeEndpoint endpoint{clock};
  // A 2000 ms wait for each send and two retries, so three sends in total: an unanswered call goes
  // out at 0, 2000 and 4000 ms and fails at 6000 ms.
  rdm::RdmRequester requester{endpoint, clock, {milliseconds(2000), 2}};
  std::vector<rdm::RdmAnswer> answers;
};

TEST_F(RdmRequesterTest, GetGoesUnicastToTheNodeAtItsExactLengthAndTakesTheAck) {
  rdm::RdmCall call = Call(0x0082);
  call.sub_device = 2;
  Submit(call);
  // clang-format off
  const Bytes expected = {
      'A', 'r', 't', '-', 'N', 'e', 't', 0x00,  // ID
      0x00, 0x83,                               // OpCode ArtRdm
      0x00, 0x0E,                               // protocol version 14
      0x01,                                     // RDM version 1.0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // filler and spares
      0x01,                                     // Net of Port-Address 0x0123
      0x00,                                     // ArProcess
      0x23,                                     // Sub-Net and Universe
      0x01, 0x18,                               // sub-start code, message length 24
      0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,       // destination 7a70:00000001
      0x88, 0x88, 0x00, 0x00, 0x00, 0x01,       // source: the controller
      0x00,                                     // transaction 0
      0x01,                                     // port 1
      0x00,                                     // message count
      0x00, 0x02,                               // sub-device 2
      0x20, 0x00, 0x82,                         // GET DEVICE_LABEL
      0x00,                                     // PDL 0
      0x03, 0x86,                               // checksum: 0xCC + 0x2BA
  };
  // clang-format on
  EXPECT_TRUE(endpoint.SentExactly({{"10.0.0.7", expected}}));
  // Sending alone must not complete the call. The request went out within Submit, with no Step
  // needed.
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(requester.Receive(Reply(0, kAck, kGetResponse, 0x0082, {'P', 'a', 'r', ' ', '1'})));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, rdm::RdmOutcome::Ack);
  EXPECT_EQ(answers[0].data, (Bytes{'P', 'a', 'r', ' ', '1'}));
  EXPECT_EQ(answers[0].failure, "");
  // Once its answer is delivered the call is dropped, and with nothing else queued the requester
  // is idle again.
  EXPECT_TRUE(requester.Idle());
}

TEST_F(RdmRequesterTest, RepliesToAnythingElseAreLeftAlone) {
  Submit(Call(0x0082));
  ASSERT_EQ(SentTransaction(), 0);
  Bytes wrong_destination = Reply(0, kAck, kGetResponse, 0x0082, {});
  wrong_destination[31] = 0x02;  // to 8888:00000002: its checksum is off as well, but it is not ours anyway
  // Two data bytes and the checksum make this 51 bytes; taking three off leaves 48, which keeps
  // 'a' and loses 'b' and both checksum bytes. The data length still says 2, so the message claims
  // more than has arrived.
  Bytes cut = Reply(0, kAck, kGetResponse, 0x0082, {'a', 'b'});
  cut.resize(cut.size() - 3);
  struct Case {
    const char* what;
    Bytes datagram;
  };
  // Apart from the last, each case differs from a good reply in one respect, so a match that
  // forgot to compare that field would take the datagram and fail here under the case's name.
  const Case cases[] = {
      {"another transaction", Reply(1, kAck, kGetResponse, 0x0082, {})},
      {"another device", Reply(0, kAck, kGetResponse, 0x0082, {}, 0x7A7000000002)},
      {"another PID", Reply(0, kAck, kGetResponse, 0x0081, {})},
      {"a SET answer to a GET", Reply(0, kAck, kSetResponse, 0x0082, {})},
      {"a wrong checksum", Reply(0, kAck, kGetResponse, 0x0082, {}, kUid, 1)},
      {"another controller", wrong_destination},
      {"cut short", cut},
      {"not Art-Net", Bytes(60, 0)},
  };
  for (const Case& c : cases) EXPECT_FALSE(requester.Receive(c.datagram)) << c.what;
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(requester.RefusedReplies(), 2u);  // the bad checksum and the cut datagram, both ours otherwise
  // The proper reply still completes the call, so none of the refused datagrams ended the wait or
  // used up the transaction.
  EXPECT_TRUE(requester.Receive(Reply(0, kAck, kGetResponse, 0x0082, {})));
  ASSERT_EQ(answers.size(), 1u);
}

TEST_F(RdmRequesterTest, UnansweredRequestsGoAgainWithNewTransactionsThenFail) {
  Submit(Call(0x0082));
  EXPECT_EQ(SentTransaction(), 0);
  // One millisecond before the timeout nothing may go out; on the deadline itself the request is
  // sent again, under transaction 1.
  AdvanceTo(milliseconds(1999));
  EXPECT_EQ(endpoint.Count(), 0u);
  AdvanceTo(milliseconds(2000));
  EXPECT_EQ(SentTransaction(), 1);
  AdvanceTo(milliseconds(4000));
  EXPECT_EQ(SentTransaction(), 2);
  AdvanceTo(milliseconds(5999));
  EXPECT_TRUE(answers.empty());
  // The third wait runs out here. The call ends without a fourth send, and the failure counts the
  // first send as a try.
  AdvanceTo(milliseconds(6000));
  EXPECT_EQ(endpoint.Count(), 0u);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, rdm::RdmOutcome::NoAnswer);
  EXPECT_EQ(answers[0].failure, "no answer from 7a70:00000001 after 3 tries");

  // A late answer to an earlier send of the same request still counts.
  Submit(Call(0x0082));
  // Transaction numbers run on from one call to the next, 3 after 0, 1 and 2, so a stray reply to
  // the failed call cannot be taken for an answer to this one.
  EXPECT_EQ(SentTransaction(), 3);
  AdvanceTo(milliseconds(8000));
  EXPECT_EQ(SentTransaction(), 4);
  // Transaction 4 is the latest send, yet 3 is accepted: a retry repeats the same question, so an
  // answer to either send is good. Accepting just the newest number would lose devices slower than
  // the timeout.
  EXPECT_TRUE(requester.Receive(Reply(3, kAck, kGetResponse, 0x0082, {})));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].outcome, rdm::RdmOutcome::Ack);
}

TEST_F(RdmRequesterTest, NackGivesItsReason) {
  Submit(Call(0x00F0, rdm::CommandClass::Set, {0x02, 0x01}));
  ASSERT_EQ(SentTransaction(), 0);
  // The reason is the two data bytes read high byte first, 00 06 giving 0x0006. A NACK is a final
  // answer, so the call ends without a retry.
  EXPECT_TRUE(requester.Receive(Reply(0, kNack, kSetResponse, 0x00F0, {0x00, 0x06})));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, rdm::RdmOutcome::Nack);
  EXPECT_EQ(answers[0].nack_reason, 0x0006);
  EXPECT_EQ(answers[0].failure, "NACK reason 0x0006 (data out of range)");
}

TEST_F(RdmRequesterTest, AckTimerWaitsTheDevicesTimeThenFetchesTheQueuedReply) {
  Submit(Call(0x00F0, rdm::CommandClass::Set, {0x00, 0x11}));
  ASSERT_EQ(SentTransaction(), 0);
  EXPECT_TRUE(requester.Receive(Reply(0, kAckTimer, kSetResponse, 0x00F0, {0x00, 0x05})));  // 500 ms
  // The ACK_TIMER data counts tenths of a second: 00 05 is five of them, 500 ms. The device's time
  // replaces the usual 2000 ms timeout, and asking at 499 ms would be too early.
  AdvanceTo(milliseconds(499));
  EXPECT_EQ(endpoint.Count(), 0u);
  AdvanceTo(milliseconds(500));
  // clang-format off
  const Bytes queued_message = {
      'A', 'r', 't', '-', 'N', 'e', 't', 0x00, 0x00, 0x83, 0x00, 0x0E, 0x01,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x23,
      0x01, 0x19,                          // sub-start code, message length 25
      0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // destination
      0x88, 0x88, 0x00, 0x00, 0x00, 0x01,  // source
      0x01,                                // transaction 1
      0x01, 0x00, 0x00, 0x00,              // port 1, message count, root device
      0x20, 0x00, 0x20,                    // GET QUEUED_MESSAGE
      0x01, 0x04,                          // PDL 1: STATUS_ERROR
      0x03, 0x29,                          // checksum: 0xCC + 0x25D
  };
  // clang-format on
  EXPECT_TRUE(endpoint.SentExactly({{"10.0.0.7", queued_message}}));
  // Nothing queued yet: the device answers STATUS_MESSAGES, and the fetch is asked again shortly.
  EXPECT_TRUE(requester.Receive(Reply(1, kAck, kGetResponse, 0x0030, {})));
  EXPECT_TRUE(answers.empty());
  // The repeat fetch comes 100 ms after the empty answer, at 500 + 100 = 600 ms, and takes a new
  // transaction number.
  AdvanceTo(milliseconds(600));
  EXPECT_EQ(SentTransaction(), 2);
  // Another request's queued reply is passed over: the next one is asked for at once.
  EXPECT_TRUE(requester.Receive(Reply(2, kAck, kGetResponse, 0x0082, {'x'})));
  // This send happens inside Receive, with the clock still at 600 ms. Something was queued, so the
  // wanted reply may be next and there is no reason to wait.
  EXPECT_EQ(SentTransaction(), 3);
  EXPECT_TRUE(answers.empty());
  // The queued reply comes with the request's own command class and PID.
  EXPECT_TRUE(requester.Receive(Reply(3, kAck, kSetResponse, 0x00F0, {})));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, rdm::RdmOutcome::Ack);
}

TEST_F(RdmRequesterTest, AckOverflowPartsAreJoinedByAskingAgain) {
  Submit(Call(0x0050));
  ASSERT_EQ(SentTransaction(), 0);
  // ACK_OVERFLOW hands over the first four bytes and says that more follow. The requester keeps
  // them and asks again for the same PID at once, without a Step.
  EXPECT_TRUE(requester.Receive(Reply(0, kAckOverflow, kGetResponse, 0x0050, {0x00, 0x60, 0x00, 0x82})));
  const auto again = endpoint.Take();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].bytes[38], 1);     // a new transaction
  EXPECT_EQ(again[0].bytes[44], 0x00);  // the same PID
  EXPECT_EQ(again[0].bytes[45], 0x50);
  EXPECT_TRUE(answers.empty());
  // A repeat of the first part to the old transaction is no longer taken.
  EXPECT_FALSE(requester.Receive(Reply(0, kAckOverflow, kGetResponse, 0x0050, {0x00, 0x60, 0x00, 0x82})));
  EXPECT_TRUE(requester.Receive(Reply(1, kAck, kGetResponse, 0x0050, {0x02, 0x00})));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].data, (Bytes{0x00, 0x60, 0x00, 0x82, 0x02, 0x00}));
}

TEST_F(RdmRequesterTest, CallsGoOneAtATimeInTheirOrder) {
  Submit(Call(0x0081));
  Submit(Call(0x0082));
  // Two calls are submitted but just one datagram is out; the second waits its turn.
  ASSERT_EQ(SentTransaction(), 0);
  // Transaction 1 and PID 0x0082 are what the second call will use, but it has not been sent yet,
  // so a reply to it is refused.
  EXPECT_FALSE(requester.Receive(Reply(1, kAck, kGetResponse, 0x0082, {})));
  EXPECT_TRUE(requester.Receive(Reply(0, kAck, kGetResponse, 0x0081, {'K'})));
  // Completing the first call sends the second from within Receive, with no Step between.
  const auto second = endpoint.Take();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].bytes[45], 0x82);
  EXPECT_TRUE(requester.Receive(Reply(1, kAck, kGetResponse, 0x0082, {'L'})));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].data, Bytes{'K'});
  EXPECT_EQ(answers[1].data, Bytes{'L'});
}

// A datagram source fed by the test: replies pushed to the back of the queue are handed out from
// the front, marked as coming from the node's address.
class ScriptedSource : public platform::DatagramSource {
 public:
  bool TakeDatagram(platform::Datagram& out) override {
    if (waiting.empty()) return false;
    // The datagram is cleared first, so bytes of a longer earlier reply cannot remain behind a
    // shorter one; size says how many of them count.
    out = platform::Datagram{};
    std::copy(waiting.front().begin(), waiting.front().end(), out.bytes.begin());
    out.size = waiting.front().size();
    out.from_address = kNode;
    waiting.pop_front();
    return true;
  }
  bool HasDatagram() const override { return !waiting.empty(); }
  std::deque<Bytes> waiting;
};

TEST_F(RdmRequesterTest, BlockingRunWaitsOutAckTimerOnTheClock) {
  ScriptedSource source;
  int waits = 0;
  // Stands in for both the network and the passing of time. It looks at what the requester has
  // sent, queues the device's replies under the same transaction number, and moves the clock to
  // the deadline when there is nothing to deliver.
  const auto wait_until = [&](std::chrono::nanoseconds deadline) {
    ++waits;
    // The device: ACK_TIMER of 1.2 s to the SET, then the queued reply to the fetch.
    const auto sent = endpoint.Take();
    for (const auto& s : sent) {
      const std::uint8_t tn = s.bytes[38];
      // Offset 45 is the low byte of the PID: 0xF0 is the SET of 0x00F0, 0x20 the fetch of
      // QUEUED_MESSAGE.
      if (s.bytes[45] == 0xF0)
        source.waiting.push_back(Reply(tn, kAckTimer, kSetResponse, 0x00F0, {0x00, 0x0C}));
      if (s.bytes[45] == 0x20) source.waiting.push_back(Reply(tn, kAck, kSetResponse, 0x00F0, {}));
    }
    // Time stands still while a reply is waiting, so the time at the end consists of waits the
    // requester asked for.
    if (source.waiting.empty()) clock.Set(deadline);
  };
  const rdm::RdmAnswer answer = rdm::RunRdmCall(
      requester, source, [](const platform::Datagram&) { return true; }, wait_until,
      Call(0x00F0, rdm::CommandClass::Set, {0x00, 0x11}));
  EXPECT_EQ(answer.outcome, rdm::RdmOutcome::Ack);
  // 00 0C is twelve tenths of a second. The replies cost no time, so the clock ends at exactly
  // 1200 ms, and the bound on waits shows that the loop sleeps until its deadline instead of
  // polling.
  EXPECT_EQ(clock.Now(), milliseconds(1200));
  EXPECT_LE(waits, 4);
}

}  // namespace

namespace {

TEST_F(RdmRequesterTest, ADeviceThatOnlyEverAnswersAckTimerIsGivenUpOn) {
  Submit(Call(0x0082));
  std::uint8_t tn = SentTransaction();
  // Each round asks for 00 01, 100 ms, and the fetch goes out exactly then. The first ACK_TIMER
  // answers the request itself, the later ones answer the QUEUED_MESSAGE fetch and so carry PID
  // 0x0020.
  for (int round = 1; round <= 8; ++round) {
    EXPECT_TRUE(
        requester.Receive(Reply(tn, kAckTimer, kGetResponse, round == 1 ? 0x0082 : 0x0020, {0x00, 0x01})));
    AdvanceTo(milliseconds(100 * round));
    tn = SentTransaction();
  }
  EXPECT_TRUE(answers.empty());
  // Eight rounds have been waited out. The ninth ACK_TIMER is still taken as a reply, but it ends
  // the call instead of starting another wait, so a device cannot hold up the queue for ever.
  EXPECT_TRUE(requester.Receive(Reply(tn, kAckTimer, kGetResponse, 0x0020, {0x00, 0x01})));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, rdm::RdmOutcome::NoAnswer);
  EXPECT_EQ(answers[0].failure, "7a70:00000001 answered ACK_TIMER 8 times and no reply followed");
  EXPECT_EQ(endpoint.Count(), 0u);
}

}  // namespace

namespace {

TEST_F(RdmRequesterTest, AFetchThatNeverFindsTheReplyQueuedSaysSo) {
  Submit(Call(0x0082));
  ASSERT_EQ(SentTransaction(), 0);
  EXPECT_TRUE(requester.Receive(Reply(0, kAckTimer, kGetResponse, 0x0082, {0x00, 0x01})));
  AdvanceTo(milliseconds(100));
  // Fetches 1, 2 and 3 go out at 100, 200 and 300 ms, and each finds no queued reply. By 400 ms
  // the call has failed, after as many fetches as an unanswered request gets sends.
  for (std::uint8_t tn = 1; tn <= 3; ++tn) {
    ASSERT_EQ(SentTransaction(), tn);
    EXPECT_TRUE(requester.Receive(Reply(tn, kAck, kGetResponse, 0x0030, {})));
    AdvanceTo(milliseconds(100 + 100 * tn));
  }
  ASSERT_EQ(answers.size(), 1u);
  // The device did answer each time, so the text speaks of a missing queued reply and not of a
  // missing answer.
  EXPECT_EQ(answers[0].failure, "no queued reply from 7a70:00000001 after 3 tries");
}

}  // namespace

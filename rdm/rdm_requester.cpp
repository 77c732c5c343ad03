/*
 * Keeps RDM calls in a queue, of which only the front one is on the wire. SendCurrent packs that
 * call, notes its transaction number and sets its deadline; from there Receive moves it on by
 * matching replies and Step by the clock, until Finish removes it, hands over the answer and
 * starts the next. A device that asks for time takes the call from Request to AckTimerWait and
 * then to Queued, and back to AckTimerWait if it asks again. There is no locking, so calls into
 * one requester must not overlap.
 */
#include "rdm/rdm_requester.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/text_table.h"
#include "artnet/artnet_protocol.h"
#include "artnet/bytes.h"
#include "artnet/packet_id.h"
#include "platform/dotted_quad.h"
#include "rdm/art_rdm.h"
#include "rdm/e120_names.h"
#include "rdm/e120_protocol.h"
#include "rdm/uid_text.h"

namespace lumivane::rdm {

namespace {

// An answer longer than this is not a parameter any device has: a responder that keeps overflowing is
// stopped here.
constexpr std::size_t kMaxAssembledBytes = 65535;
// Queued messages for other requests that a QUEUED_MESSAGE fetch may pass over before giving up.
constexpr int kMaxForeignQueued = 16;
// ACK_TIMER answers one call may get before it gives up: a device that never gets its reply ready must
// not hold the caller for ever.
constexpr int kMaxAckTimers = 8;
// The status type asked with QUEUED_MESSAGE: with nothing queued the device answers STATUS_MESSAGES of
// this type and worse, and clears them, so the narrowest type clears least.
constexpr std::uint8_t kQueuedStatusType = e120::status_type::kError;
// After a fetch that found nothing queued, the next one waits one ACK_TIMER unit instead of the
// full timeout.
constexpr std::chrono::milliseconds kNothingQueuedPause{e120::kAckTimerUnitMs};

// Folds the bytes most significant first, so 88 88 00 00 00 01 becomes 0x888800000001, the form in
// which Receive compares it with a parsed reply's destination.
std::uint64_t UidOf(const std::array<std::uint8_t, 6>& bytes) {
  std::uint64_t uid = 0;
  for (const std::uint8_t b : bytes) uid = uid << 8 | b;
  return uid;
}

// A response class is its request class plus one: Get 0x20 gives 0x21, Set 0x30 gives 0x31. Holds
// only for the two request classes.
std::uint8_t ResponseClassOf(CommandClass request) { return static_cast<std::uint8_t>(request) + 1; }

// Fills both forms of the failure line. The finished text must be made first, because the form and
// its arguments are moved into failure_text afterwards.
RdmAnswer FailedAnswer(RdmOutcome outcome, std::uint8_t message_count, std::string form,
                       std::vector<std::string> arguments) {
  RdmAnswer answer;
  answer.outcome = outcome;
  answer.message_count = message_count;
  answer.failure = FillPlaceholders(form, arguments);
  answer.failure_text = {std::move(form), std::move(arguments)};
  return answer;
}

// Its line is NackReasonText's: the reason's number, and its E1.20 name where it has one.
RdmAnswer NackAnswer(std::uint16_t reason) {
  std::array<char, 8> number{};
  std::snprintf(number.data(), number.size(), "%04X", static_cast<unsigned>(reason));
  const std::string_view name = NackReasonName(reason);
  RdmAnswer answer = name.empty() ? FailedAnswer(RdmOutcome::Nack, 0, "NACK reason 0x%1", {number.data()})
                                  : FailedAnswer(RdmOutcome::Nack, 0, "NACK reason 0x%1 (%2)",
                                                 {number.data(), std::string(name)});
  answer.nack_reason = reason;
  return answer;
}

}  // namespace

// The sender and the clock are kept by reference and must outlive the requester; the options are
// copied.
RdmRequester::RdmRequester(platform::DatagramSender& sender, const platform::Clock& clock,
                           RdmRequesterOptions options)
    : sender_(sender), clock_(clock), options_(options) {}

// A call submitted to an empty queue is sent at once. If that send fails, `done` runs before
// Submit returns, so whatever `done` uses must be ready beforehand.
void RdmRequester::Submit(RdmCall call, Done done) {
  InFlight f;
  f.call = std::move(call);
  f.done = std::move(done);
  calls_.push_back(std::move(f));
  if (calls_.size() == 1) StartNext();
}

// A call not yet started is due now; a started one is due at its deadline, which is a reply
// timeout, an ACK_TIMER wait or the short pause after an empty fetch.
std::optional<std::chrono::nanoseconds> RdmRequester::NextDeadline() const {
  if (calls_.empty()) return std::nullopt;
  return calls_.front().started ? calls_.front().deadline : clock_.Now();
}

// The flag is set before sending because a failed send finishes the call and comes back here
// through Finish. The loop then meets either an empty queue or a front call that is already
// started.
void RdmRequester::StartNext() {
  while (!calls_.empty() && !calls_.front().started) {
    calls_.front().started = true;
    SendCurrent(calls_.front());
  }
}

void RdmRequester::SendCurrent(InFlight& f) {
  // In the Queued phase the call's own command, PID, sub-device and data give way to a GET of
  // QUEUED_MESSAGE to the root device. The original call stays in `f`, since Receive still matches
  // the fetched reply against it.
  const bool queued = f.phase == Phase::Queued;
  // Must live until PackArtRdm has run, as request.data only points at it.
  const std::array<std::uint8_t, 1> status_type{kQueuedStatusType};
  ArtRdmRequest request;
  request.destination_uid = f.call.uid;
  request.command_class = queued ? CommandClass::Get : f.call.command_class;
  request.pid = queued ? e120::pid::kQueuedMessage : f.call.pid;
  request.sub_device = queued ? e120::kRootDevice : f.call.sub_device;
  request.data =
      queued ? std::span<const std::uint8_t>(status_type) : std::span<const std::uint8_t>(f.call.data);
  request.transaction = next_transaction_++;
  request.port_address = f.call.route.port_address;
  request.source_uid = options_.source_uid;
  std::array<std::uint8_t, artnet::kTxPacketBytes> packet{};
  const std::size_t n = PackArtRdm(request, ArtRdmLength::Exact, packet);
  if (n == 0) {
    Finish(FailedAnswer(RdmOutcome::Failed, 0,
                        "parameter data of %1 bytes is more than one request can carry",
                        {std::to_string(f.call.data.size())}));
    return;
  }
  // Each send has its own number, and all are kept, so a late reply to the first send still counts
  // after a repeat.
  f.transactions.push_back(request.transaction);
  ++f.sends;
  f.deadline = clock_.Now() + options_.timeout;
  try {
    sender_.SendTo(platform::DottedQuad(f.call.route.node_address), artnet::kPort,
                   std::span(packet).first(n));
  } catch (const platform::SendError& e) {
    // A send error ends the call at once, without using up the retries. Finish destroys `f`, so
    // nothing may touch it afterwards.
    Finish(FailedAnswer(RdmOutcome::Failed, 0, "cannot send to %1: %2",
                        {platform::DottedQuad(f.call.route.node_address), e.what()}));
  }
}

void RdmRequester::Finish(RdmAnswer answer) {
  // `done` is moved out and the call popped before it runs, so it may submit another call. If the
  // queue was empty, that Submit already starts the new call and the StartNext below finds nothing
  // to do.
  Done done = std::move(calls_.front().done);
  calls_.pop_front();
  if (done) done(answer);
  StartNext();
}

void RdmRequester::Step() {
  if (calls_.empty()) return;
  InFlight& f = calls_.front();
  if (!f.started) {
    StartNext();
    return;
  }
  if (clock_.Now() < f.deadline) return;
  if (f.phase == Phase::AckTimerWait) {
    f.phase = Phase::Queued;
    f.sends = 0;
    f.transactions.clear();
    SendCurrent(f);
    return;
  }
  // With retries at 2, the sends counted as 1 and 2 are each followed by another; after the third
  // the call ends as NoAnswer, reporting 3 tries.
  if (f.sends <= options_.retries) {
    SendCurrent(f);
    return;
  }
  const int tries = f.sends;
  const char* form =
      f.nothing_queued
          ? (tries == 1 ? "no queued reply from %1 after %2 try" : "no queued reply from %1 after %2 tries")
          : (tries == 1 ? "no answer from %1 after %2 try" : "no answer from %1 after %2 tries");
  Finish(FailedAnswer(RdmOutcome::NoAnswer, 0, form, {UidText(f.call.uid), std::to_string(tries)}));
}

bool RdmRequester::Receive(std::span<const std::uint8_t> datagram) {
  if (calls_.empty() || !calls_.front().started) return false;
  if (ClassifyPacketId(datagram) != artnet::PacketId::ArtNet ||
      bytes::GetLe16(datagram, artnet::kOpCodeOffset) != static_cast<std::uint16_t>(artnet::OpCode::Rdm)) {
    return false;
  }
  InFlight& f = calls_.front();
  const ArtRdmReply reply = ParseArtRdm(datagram);
  // Source, destination and transaction must all match before the checksum is judged, so refused_
  // leaves out damaged replies that do not match the call in flight.
  if (reply.source_uid != f.call.uid || reply.destination_uid != UidOf(options_.source_uid) ||
      std::find(f.transactions.begin(), f.transactions.end(), reply.transaction) == f.transactions.end()) {
    return false;
  }
  if (!reply.checksum_valid || !reply.lengths_agree || !reply.data_held) {
    ++refused_;
    return false;
  }
  const std::uint8_t answer_class = ResponseClassOf(f.call.command_class);
  const std::uint8_t get_response = static_cast<std::uint8_t>(CommandClass::GetResponse);
  const bool answers_call = reply.command_class == answer_class && reply.pid == f.call.pid;
  if (f.phase == Phase::AckTimerWait) return false;
  if (f.phase == Phase::Request && !answers_call) return false;
  if (f.phase == Phase::Queued && !answers_call) {
    if (reply.command_class == get_response && reply.pid == e120::pid::kQueuedMessage) {
      // The fetch itself was answered: ACK_TIMER again, or a NACK; handled below.
    } else if (reply.command_class == get_response && reply.pid == e120::pid::kStatusMessages) {
      // Nothing queued yet: ask again shortly, as one of the tries.
      f.nothing_queued = true;
      // `sends` is left as it is, so Step's repeat counts as one of the tries and a device that
      // never has the reply ready still runs out of them.
      f.deadline = clock_.Now() + kNothingQueuedPause;
      return true;
    } else {
      // Another request's queued reply: taken off the queue; ask for the next one.
      if (++f.foreign_queued > kMaxForeignQueued) {
        Finish(FailedAnswer(RdmOutcome::Failed, reply.message_count,
                            "%1 kept answering QUEUED_MESSAGE with other replies", {UidText(f.call.uid)}));
        return true;
      }
      // The next fetch is a new message with its own full set of tries; foreign_queued carries on
      // counting, and the 17th foreign reply ends the call.
      f.transactions.clear();
      f.sends = 0;
      SendCurrent(f);
      return true;
    }
  }

  switch (static_cast<ResponseType>(reply.response_type)) {
    case ResponseType::Ack:
      f.assembled.insert(f.assembled.end(), reply.data.begin(), reply.data.end());
      Finish({RdmOutcome::Ack, std::move(f.assembled), 0, reply.message_count, "", {}});
      return true;
    case ResponseType::AckOverflow:
      f.assembled.insert(f.assembled.end(), reply.data.begin(), reply.data.end());
      if (f.assembled.size() > kMaxAssembledBytes) {
        Finish(FailedAnswer(RdmOutcome::Failed, reply.message_count, "answer from %1 longer than %2 bytes",
                            {UidText(f.call.uid), std::to_string(kMaxAssembledBytes)}));
        return true;
      }
      // The rest comes with the same request asked again, a new transaction.
      f.transactions.clear();
      // Together with the cleared transaction list this starts the next part afresh. A repeated
      // copy of the part just stored no longer matches and cannot be joined in twice.
      f.sends = 0;
      SendCurrent(f);
      return true;
    case ResponseType::AckTimer: {
      if (reply.data.size() != 2) {
        ++refused_;
        return false;
      }
      // The count runs over the whole call, fetches included: eight waits are allowed and the
      // ninth ACK_TIMER ends it.
      if (++f.ack_timers > kMaxAckTimers) {
        Finish(FailedAnswer(RdmOutcome::NoAnswer, reply.message_count,
                            "%1 answered ACK_TIMER %2 times and no reply followed",
                            {UidText(f.call.uid), std::to_string(kMaxAckTimers)}));
        return true;
      }
      const int tenths = bytes::GetBe16(reply.data, 0);
      f.phase = Phase::AckTimerWait;
      f.deadline = clock_.Now() + std::chrono::milliseconds(tenths * e120::kAckTimerUnitMs);
      // With no transaction to match, replies arriving during the wait are ignored, so a duplicate
      // ACK_TIMER neither counts again nor extends the deadline.
      f.transactions.clear();
      return true;
    }
    case ResponseType::NackReason: {
      const std::uint16_t reason = reply.data.size() == 2 ? bytes::GetBe16(reply.data, 0) : 0;
      RdmAnswer answer = NackAnswer(reason);
      answer.message_count = reply.message_count;
      Finish(std::move(answer));
      return true;
    }
  }
  ++refused_;  // a response type E1.20 does not define
  return false;
}

// The callback writes to a local, which is why the loop leaves only once the answer is there.
// Calls already queued in the requester are run first.
RdmAnswer RunRdmCall(RdmRequester& requester, platform::DatagramSource& source,
                     const std::function<bool(const platform::Datagram&)>& accept,
                     const std::function<void(std::chrono::nanoseconds)>& wait_until, RdmCall call) {
  std::optional<RdmAnswer> answer;
  requester.Submit(std::move(call), [&](const RdmAnswer& a) { answer = a; });
  platform::Datagram datagram;
  while (!answer) {
    // Waiting datagrams are taken before Step looks at the clock, so a reply that has already
    // arrived is not lost to a timeout or answered with a needless repeat.
    while (!answer && source.TakeDatagram(datagram)) {
      if (accept(datagram)) requester.Receive(std::span(datagram.bytes).first(datagram.size));
    }
    if (answer) break;
    requester.Step();
    if (answer) break;
    if (const auto deadline = requester.NextDeadline()) wait_until(*deadline);
  }
  return *answer;
}

}  // namespace lumivane::rdm

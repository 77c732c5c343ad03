// The full E1.20 request layer over Art-Net: one request at a time per requester, sent unicast to the node
// that reported the device, at its exact length; replies matched by UID, transaction number and PID;
// ACK_TIMER waited out and fetched with QUEUED_MESSAGE; ACK_OVERFLOW parts joined; unanswered requests
// sent again. Driven by its endpoint and clock: a window's tick calls Step and hands it datagrams, the
// command line runs RunRdmCall, which blocks.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/datagram_sender.h"
#include "platform/datagram_source.h"
#include "rdm/rdm_protocol.h"

namespace lumivane::rdm {

// Where a device is reached: the node that reported its UID and the Port-Address it reported it on.
struct RdmRoute {
  std::uint32_t node_address = 0;  // host order
  std::uint16_t port_address = 0;
};

struct RdmCall {
  std::uint64_t uid = 0;
  RdmRoute route;
  CommandClass command_class = CommandClass::Get;  // Get or Set
  std::uint16_t pid = 0;
  std::uint16_t sub_device = 0;
  std::vector<std::uint8_t> data;
};

enum class RdmOutcome { Ack, Nack, NoAnswer, Failed };

// A failure's line as a form with placeholders %1.. (its English, which the language files key) and what
// fills them, for a window to show it in the language shown.
struct RdmFailureText {
  std::string form;
  std::vector<std::string> arguments;
};

struct RdmAnswer {
  RdmOutcome outcome = RdmOutcome::Failed;
  std::vector<std::uint8_t> data;  // Ack: the parameter data, the parts of an ACK_OVERFLOW joined
  std::uint16_t nack_reason = 0;
  std::uint8_t message_count = 0;  // the last reply's count of messages the device holds queued
  std::string failure;             // one line saying what went wrong; empty on Ack
  RdmFailureText failure_text;     // the same line, its form and arguments apart
};

struct RdmRequesterOptions {
  std::chrono::milliseconds timeout{2000};
  int retries = 2;  // sends after the first one when no answer comes in time
  std::array<std::uint8_t, 6> source_uid = kControllerUid;
};

class RdmRequester {
 public:
  using Done = std::function<void(const RdmAnswer&)>;

  RdmRequester(platform::DatagramSender& sender, const platform::Clock& clock,
               RdmRequesterOptions options = {});

  // Queues the call; it goes out when the calls before it are done. `done` runs once, from Step or
  // Receive, with the answer.
  void Submit(RdmCall call, Done done);

  // Offers a received datagram. True when it was a valid ArtRdm reply to the request in flight (ACK_TIMER
  // and ACK_OVERFLOW parts included); anything else is left alone.
  bool Receive(std::span<const std::uint8_t> datagram);

  // Sends what is due: the next call, a repeat after a timeout, QUEUED_MESSAGE once ACK_TIMER's wait is
  // over. Call it whenever NextDeadline has passed (a window: on every tick).
  void Step();

  bool Idle() const { return calls_.empty(); }
  // When Step next has work; nullopt when idle.
  std::optional<std::chrono::nanoseconds> NextDeadline() const;
  // Replies refused for a bad checksum or length that matched nothing else; for diagnostics.
  std::uint64_t RefusedReplies() const { return refused_; }

 private:
  enum class Phase { Request, AckTimerWait, Queued };
  struct InFlight {
    RdmCall call;
    Done done;
    bool started = false;
    Phase phase = Phase::Request;
    std::vector<std::uint8_t> assembled;
    std::vector<std::uint8_t> transactions;  // of the message being asked, every send of it
    int sends = 0;
    int foreign_queued = 0;
    int ack_timers = 0;
    bool nothing_queued = false;  // the last fetch was answered: no reply queued yet
    std::chrono::nanoseconds deadline{};
  };

  void SendCurrent(InFlight& f);
  void Finish(RdmAnswer answer);
  void StartNext();

  platform::DatagramSender& sender_;
  const platform::Clock& clock_;
  RdmRequesterOptions options_;
  std::deque<InFlight> calls_;
  std::uint8_t next_transaction_ = 0;
  std::uint64_t refused_ = 0;
};

// The blocking convenience: submits the call and runs the requester until it is answered. Datagrams come
// from `source`; those `accept` refuses (another interface's) are dropped; `wait_until` returns when the
// deadline is reached or a datagram may have arrived, whichever is first.
RdmAnswer RunRdmCall(RdmRequester& requester, platform::DatagramSource& source,
                     const std::function<bool(const platform::Datagram&)>& accept,
                     const std::function<void(std::chrono::nanoseconds)>& wait_until, RdmCall call);

}  // namespace lumivane::rdm

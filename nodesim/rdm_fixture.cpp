/*
 * Plays one RDM fixture: it takes a request, checks it, works out an answer and bends that answer
 * according to the configured fault. Handle runs the whole path, with Respond choosing the content
 * as an Outcome, Overflow splitting it if need be, and Handle packing it into a message. Two
 * things last from one request to the next: queue_, with answers promised by an ACK_TIMER, and
 * overflow_rest_, with the unsent tail of a split answer. Time comes in as now_ms, and a delay is
 * only reported to the caller, never waited for.
 */
#include "nodesim/rdm_fixture.h"

#include <array>
#include <cstdio>

#include "nodesim/byte_io.h"
#include "nodesim/fixture_data.h"
#include "nodesim/rdm_layout.h"

namespace nodesim {
namespace {

namespace msg = rdm::message;

struct FixtureFaultInfo {
  FixtureFault fault;
  std::string_view name;
};

// "none" must stay first, because FixtureFaultNames leaves out entry 0.
constexpr std::array<FixtureFaultInfo, 9> kFixtureFaults{{
    {FixtureFault::kNone, "none"},
    {FixtureFault::kSilent, "silent"},
    {FixtureFault::kNack, "nack"},
    {FixtureFault::kAckTimer, "ack-timer"},
    {FixtureFault::kLate, "late"},
    {FixtureFault::kBadChecksum, "bad-checksum"},
    {FixtureFault::kDuplicateUid, "duplicate-uid"},
    {FixtureFault::kAckTimerFirst, "ack-timer-first"},
    {FixtureFault::kAckOverflow, "ack-overflow"},
}};

struct PidInfo {
  std::uint16_t pid;
  std::string_view name;
};

constexpr std::array<PidInfo, 17> kPidNames{{
    {rdm::kPidQueuedMessage, "QUEUED_MESSAGE"},
    {rdm::kPidStatusMessages, "STATUS_MESSAGES"},
    {rdm::kPidSupportedParameters, "SUPPORTED_PARAMETERS"},
    {rdm::kPidDeviceInfo, "DEVICE_INFO"},
    {rdm::kPidDeviceModelDescription, "DEVICE_MODEL_DESCRIPTION"},
    {rdm::kPidManufacturerLabel, "MANUFACTURER_LABEL"},
    {rdm::kPidDeviceLabel, "DEVICE_LABEL"},
    {rdm::kPidSoftwareVersionLabel, "SOFTWARE_VERSION_LABEL"},
    {rdm::kPidDmxPersonality, "DMX_PERSONALITY"},
    {rdm::kPidDmxPersonalityDescription, "DMX_PERSONALITY_DESCRIPTION"},
    {rdm::kPidDmxStartAddress, "DMX_START_ADDRESS"},
    {rdm::kPidSensorDefinition, "SENSOR_DEFINITION"},
    {rdm::kPidSensorValue, "SENSOR_VALUE"},
    {rdm::kPidDeviceHours, "DEVICE_HOURS"},
    {rdm::kPidLampHours, "LAMP_HOURS"},
    {rdm::kPidIdentifyDevice, "IDENTIFY_DEVICE"},
}};

// An ACK_TIMER tells the controller to come back after this many tenths of a second.
constexpr std::uint16_t kAckTimerTenths = 10;
// How long a fixture with fault ack-timer-first takes to prepare each answer.
constexpr std::uint16_t kAckTimerFirstTenths = 3;
constexpr std::uint64_t kMsPerTenth = 100;
// The part size of a fixture with fault ack-overflow: small, so that most answers take several parts.
constexpr std::size_t kOverflowPartSize = 8;
// The message count in a reply is a single byte.
constexpr std::size_t kMaxMessageCount = 255;
// A device's queue is finite: past this many answers waiting, the oldest is dropped.
constexpr std::size_t kMaxQueued = kMaxMessageCount;

std::string ResponseName(std::uint8_t response_type) {
  switch (response_type) {
    case rdm::kResponseAck:
      return "ACK";
    case rdm::kResponseAckTimer:
      return "ACK_TIMER";
    case rdm::kResponseAckOverflow:
      return "ACK_OVERFLOW";
    default:
      return "NACK";
  }
}

}  // namespace

// "none" is refused like an unknown name, so a fault given by name is always a real one.
std::optional<FixtureFault> ParseFixtureFault(std::string_view name) {
  for (const FixtureFaultInfo& info : kFixtureFaults) {
    if (info.name == name && info.fault != FixtureFault::kNone) return info.fault;
  }
  return std::nullopt;
}

std::string_view FixtureFaultName(FixtureFault fault) {
  for (const FixtureFaultInfo& info : kFixtureFaults) {
    if (info.fault == fault) return info.name;
  }
  return "?";
}

// Joins the names for the help text with commas and puts " or " before the last, which is the
// entry where i + 1 equals the size.
std::string FixtureFaultNames() {
  std::string names;
  for (std::size_t i = 1; i < kFixtureFaults.size(); ++i) {
    if (i > 1) names += i + 1 == kFixtureFaults.size() ? " or " : ", ";
    names += kFixtureFaults[i].name;
  }
  return names;
}

// Writes the 16-bit manufacturer part and the 32-bit device part in hexadecimal: 0x7FF000000001
// becomes "7FF0:00000001". That is 13 characters, which fit the buffer with the closing zero.
std::string UidText(std::uint64_t uid) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04X:%08X", static_cast<unsigned>((uid >> 32) & 0xFFFF),
                static_cast<unsigned>(uid & 0xFFFFFFFF));
  return text.data();
}

// A PID without a name is shown by number, such as "PID 0x8001", so a log line can be written for
// any request.
std::string PidName(std::uint16_t pid) {
  for (const PidInfo& info : kPidNames) {
    if (info.pid == pid) return std::string(info.name);
  }
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "PID 0x%04X", pid);
  return text.data();
}

RdmFixture::RdmFixture(FixtureSettings settings, FixtureFault fault, unsigned late_ms)
    : settings_(std::move(settings)), fault_(fault), late_ms_(late_ms) {}

// Personalities count from 1. A personality of 0 wraps to a huge index, fails the range test and
// gives 0 like any number past the end.
std::uint16_t RdmFixture::Footprint() const {
  const std::size_t index = settings_.personality - 1u;
  return index < settings_.personalities.size() ? settings_.personalities[index].slots : 0;
}

// Returns an answer without a message when the fixture stays quiet: on a malformed request, a bad
// checksum, a command class other than GET or SET, or the fault silent. The summary is filled in
// every case, and changes tells what the request altered.
FixtureAnswer RdmFixture::Handle(std::span<const std::uint8_t> request, std::uint64_t now_ms) {
  FixtureAnswer answer;
  const std::size_t length = GetU8(request, msg::kLength);
  const std::uint8_t command_class = GetU8(request, msg::kCommandClass);
  const std::uint16_t pid = GetU16Be(request, msg::kPid);
  const std::size_t pdl = GetU8(request, msg::kPdl);
  const std::string what = std::string(command_class == rdm::kSetCommand ? "SET " : "GET ") + PidName(pid);
  // The length counts the start code, which the request here lacks, but not the two checksum
  // bytes. A message of length 24 is thus 25 bytes here, with its checksum at index 23. Testing
  // the minimum first keeps the subtraction for pdl from going below zero.
  if (GetU8(request, msg::kSubStartCode) != msg::kSubStartCodeMessage || length < msg::kLengthBeforeData ||
      request.size() < length + 1 || pdl != length - msg::kLengthBeforeData) {
    answer.summary = what + ": malformed message; not answered";
    return answer;
  }
  // The checksum follows the data: E1.20 slot `length`, one earlier here without the start code.
  if (GetU16Be(request, length - 1) != Sum16(request.first(length - 1))) {
    answer.summary = what + ": bad checksum; not answered";
    return answer;
  }
  if (command_class != rdm::kGetCommand && command_class != rdm::kSetCommand) {
    answer.summary = "command class " + std::to_string(command_class) + ": not answered";
    return answer;
  }
  if (fault_ == FixtureFault::kSilent) {
    answer.summary = what + " -> no answer (silent)";
    return answer;
  }

  const auto data = request.subspan(msg::kData, pdl);
  Outcome outcome;
  if (fault_ == FixtureFault::kNack) {
    // This fault and ack-timer skip Respond altogether, so the request has no effect and no
    // changes are reported.
    outcome = {rdm::kResponseNack, Be16(rdm::kNrHardwareFault), {}, {}, {}};
  } else if (fault_ == FixtureFault::kAckTimer) {
    outcome = {rdm::kResponseAckTimer, Be16(kAckTimerTenths), {}, {}, {}};
  } else if (fault_ == FixtureFault::kAckTimerFirst && pid != rdm::kPidQueuedMessage) {
    // The request takes effect now; only its answer waits in the queue.
    Outcome deferred = Respond(command_class, pid, data, now_ms);
    // The changes go out with this ACK_TIMER, since they have already happened. They are cleared
    // from the stored outcome so that fetching the answer later does not report them again.
    outcome = {rdm::kResponseAckTimer, Be16(kAckTimerFirstTenths), std::move(deferred.changes), {}, {}};
    deferred.changes.clear();
    // The answer will be fetched by a QUEUED_MESSAGE request, so it must carry the PID and class
    // of the request it belongs to; otherwise the reply would be labelled with those of the fetch.
    deferred.pid = deferred.pid.value_or(pid);
    deferred.command_class =
        deferred.command_class.value_or(static_cast<std::uint8_t>(command_class + rdm::kResponseOffset));
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    // Ready after 3 * 100 = 300 ms, the same time the ACK_TIMER announces in tenths.
    queue_.push_back({std::move(deferred), now_ms + kAckTimerFirstTenths * kMsPerTenth});
  } else {
    outcome = Respond(command_class, pid, data, now_ms);
  }
  // Must run before the reply is sized, as it may replace both the data and the response type.
  if (fault_ == FixtureFault::kAckOverflow) Overflow(command_class, pid, outcome);

  const std::uint16_t reply_pid = outcome.pid.value_or(pid);
  std::vector<std::uint8_t> reply(msg::kData + outcome.data.size() + msg::kChecksumSize, 0);
  PutU8(reply, msg::kSubStartCode, msg::kSubStartCodeMessage);
  PutU8(reply, msg::kLength, static_cast<std::uint8_t>(msg::kLengthBeforeData + outcome.data.size()));
  // The reply goes back to the sender: its source UID becomes the destination. The fixture's own
  // UID follows, highest byte first.
  PutBytes(reply, msg::kDestination, request.subspan(msg::kSource, msg::kUidSize));
  for (std::size_t i = 0; i < msg::kUidSize; ++i) {
    PutU8(reply, msg::kSource + i, static_cast<std::uint8_t>(settings_.uid >> (8 * (msg::kUidSize - 1 - i))));
  }
  PutU8(reply, msg::kTransaction, GetU8(request, msg::kTransaction));
  PutU8(reply, msg::kPortOrResponseType, outcome.response_type);
  // Counted after Respond and after any push, so an answer just fetched is no longer included and
  // one just deferred already is.
  PutU8(reply, msg::kMessageCount, static_cast<std::uint8_t>(std::min(queue_.size(), kMaxMessageCount)));
  PutU16Be(reply, msg::kSubDevice, GetU16Be(request, msg::kSubDevice));
  PutU8(reply, msg::kCommandClass,
        outcome.command_class.value_or(static_cast<std::uint8_t>(command_class + rdm::kResponseOffset)));
  PutU16Be(reply, msg::kPid, reply_pid);
  PutU8(reply, msg::kPdl, static_cast<std::uint8_t>(outcome.data.size()));
  PutBytes(reply, msg::kData, outcome.data);
  const std::size_t checksum_at = msg::kData + outcome.data.size();
  // Taken over everything before the checksum field, so the header and data must be complete by
  // now. The field itself is written after the switch, which may still spoil the value.
  std::uint16_t checksum = Sum16(std::span<const std::uint8_t>(reply).first(checksum_at));
  answer.summary = what + " -> " + ResponseName(outcome.response_type);
  if (reply_pid != pid) answer.summary += " " + PidName(reply_pid);
  switch (fault_) {
    case FixtureFault::kBadChecksum:
      // One more than the right sum is wrong in every case, even when 65535 wraps to 0.
      ++checksum;
      answer.summary += " with a wrong checksum (bad-checksum)";
      break;
    case FixtureFault::kLate:
      answer.delay_ms = late_ms_;
      answer.summary += " after " + std::to_string(late_ms_) + " ms (late)";
      break;
    case FixtureFault::kNack:
    case FixtureFault::kAckTimer:
    case FixtureFault::kDuplicateUid:
    case FixtureFault::kAckTimerFirst:
    case FixtureFault::kAckOverflow:
      answer.summary += " (" + std::string(FixtureFaultName(fault_)) + ")";
      break;
    case FixtureFault::kNone:
    case FixtureFault::kSilent:
      break;
  }
  PutU16Be(reply, checksum_at, checksum);
  answer.message = std::move(reply);
  answer.changes = std::move(outcome.changes);
  return answer;
}

// Takes out the two PIDs that can only be read, one of which needs the time, and leaves the others
// to Get and Set. The deferred path in Handle uses it too, so an answer is made the same way
// whether it is sent now or queued.
RdmFixture::Outcome RdmFixture::Respond(std::uint8_t command_class, std::uint16_t pid,
                                        std::span<const std::uint8_t> data, std::uint64_t now_ms) {
  const bool get = command_class == rdm::kGetCommand;
  switch (pid) {
    case rdm::kPidQueuedMessage:
      if (get) return GetQueuedMessage(data, now_ms);
      return Nack(rdm::kNrUnsupportedCommandClass);
    case rdm::kPidStatusMessages:
      if (get) return GetStatusMessages(data);
      return Nack(rdm::kNrUnsupportedCommandClass);
    default:
      return get ? Get(pid, data) : Set(pid, data);
  }
}

// Hands out the oldest waiting answer. One that is not ready stays in the queue and gets another
// ACK_TIMER with the time left, so answers leave in the order they were asked for.
RdmFixture::Outcome RdmFixture::GetQueuedMessage(std::span<const std::uint8_t> data, std::uint64_t now_ms) {
  if (data.size() != 1) return Nack(rdm::kNrFormatError);
  if (data[0] > rdm::kStatusError) return Nack(rdm::kNrDataOutOfRange);
  if (queue_.empty()) {
    // E1.20: with nothing queued, the answer is STATUS_MESSAGES for the status type asked.
    Outcome status = GetStatusMessages(data);
    status.pid = rdm::kPidStatusMessages;
    status.command_class = rdm::kGetCommand + rdm::kResponseOffset;
    return status;
  }
  const Queued& front = queue_.front();
  if (now_ms < front.ready_ms) {
    // Rounded up, so the controller is not told to return too early: 250 ms left gives (250 + 99)
    // / 100 = 3 tenths, and 1 ms gives 1, never 0. The test above keeps the difference positive.
    const std::uint64_t tenths = (front.ready_ms - now_ms + kMsPerTenth - 1) / kMsPerTenth;
    return {rdm::kResponseAckTimer, Be16(static_cast<std::uint16_t>(tenths)), {}, {}, {}};
  }
  // Copied before the pop, which destroys the element that front refers to.
  Outcome ready = front.outcome;
  queue_.pop_front();
  return ready;
}

// Splits an answer into parts of at most 8 bytes. An answer of 20 bytes goes out as 8 and 8 with
// ACK_OVERFLOW, then 4 with a plain ACK, one part for each repeat of the request. Exactly 8 bytes
// need no split.
void RdmFixture::Overflow(std::uint8_t command_class, std::uint16_t pid, Outcome& outcome) {
  // Compared before the rest is touched. When it holds, the data Respond has just made is dropped
  // in favour of the stored rest, though its changes still count.
  const bool continues = !overflow_rest_.empty() && pid == overflow_pid_ && command_class == overflow_class_;
  if (outcome.response_type != rdm::kResponseAck) {
    // A NACK or ACK_TIMER ends a split answer; the next request starts from the beginning.
    overflow_rest_.clear();
    return;
  }
  // The same request again asks for the next part; any other starts afresh.
  std::vector<std::uint8_t> whole = continues ? std::move(overflow_rest_) : std::move(outcome.data);
  // Needed in both cases: a vector that was moved from has no promised content, and a rest left by
  // a different request must not be continued later.
  overflow_rest_.clear();
  if (whole.size() <= kOverflowPartSize) {
    outcome.data = std::move(whole);
    return;
  }
  outcome.response_type = rdm::kResponseAckOverflow;
  outcome.data.assign(whole.begin(), whole.begin() + kOverflowPartSize);
  overflow_rest_.assign(whole.begin() + kOverflowPartSize, whole.end());
  overflow_pid_ = pid;
  overflow_class_ = command_class;
}

}  // namespace nodesim

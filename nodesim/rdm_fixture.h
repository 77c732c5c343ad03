// One simulated RDM responder on a node's DMX line: it answers GET and SET of the parameters a
// controller needs to find, read, address and identify it, and those a technician reads to check it
// (software version, sensors, status messages, hours), keeps what a SET changes, and queues the answers
// it defers with ACK_TIMER for QUEUED_MESSAGE to fetch.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nodesim/rdm_layout.h"

namespace nodesim {

// The ways a fixture can misbehave, each named for its fault.
enum class FixtureFault {
  kNone,
  kSilent,         // takes every request, answers none
  kNack,           // answers every request with NACK (hardware fault), applies nothing
  kAckTimer,       // answers every request with ACK_TIMER and never with the data
  kLate,           // answers correctly, but only after the late delay (two ticks of a controller)
  kBadChecksum,    // answers correctly with a checksum one too high
  kDuplicateUid,   // answers correctly, with the UID of fixture 1 (usually behind another node)
  kAckTimerFirst,  // answers ACK_TIMER first and queues the real answer for QUEUED_MESSAGE
  kAckOverflow,    // sends every answer longer than a few bytes in ACK_OVERFLOW parts
};

std::optional<FixtureFault> ParseFixtureFault(std::string_view name);
std::string_view FixtureFaultName(FixtureFault fault);
// "silent, nack, ack-timer, ... or ack-overflow"
std::string FixtureFaultNames();

struct Personality {
  std::uint16_t slots = 0;
  std::string description;
};

// One sensor as SENSOR_DEFINITION describes it and SENSOR_VALUE reads it. Values are signed 16-bit,
// in the unit and prefix given; lowest, highest and recorded are kept only where `recorded_support`
// says so (kSensorLowestHighest, kSensorRecordedValue) and read 0 otherwise.
struct Sensor {
  std::uint8_t type = 0;
  std::uint8_t unit = 0;
  std::uint8_t prefix = 0;
  std::int16_t range_min = 0;
  std::int16_t range_max = 0;
  std::int16_t normal_min = 0;
  std::int16_t normal_max = 0;
  std::uint8_t recorded_support = 0;
  std::string description;
  std::int16_t value = 0;
  std::int16_t lowest = 0;
  std::int16_t highest = 0;
  std::int16_t recorded = 0;
};

struct StatusMessage {
  std::uint16_t sub_device = 0;
  std::uint8_t type = 0;  // kStatusAdvisory, kStatusWarning or kStatusError
  std::uint16_t id = 0;   // E1.20's status message ID
  std::int16_t data1 = 0;
  std::int16_t data2 = 0;
};

struct FixtureSettings {
  std::uint64_t uid = 0;  // 48 bits: manufacturer ID, then device ID
  std::string label;
  std::string manufacturer;
  std::string model;
  std::uint16_t model_id = 0;
  std::uint16_t category = 0;
  std::uint32_t software_version = 0;
  std::string software_label;
  std::vector<Personality> personalities;  // at least one
  std::uint8_t personality = 1;            // 1-based
  std::uint16_t start_address = 1;
  bool identify = false;
  std::vector<Sensor> sensors;
  std::optional<std::uint32_t> device_hours;  // none: the parameter is not supported
  std::optional<std::uint32_t> lamp_hours;
  std::vector<StatusMessage> status_messages;  // waiting to be read; reading clears them
};

// What a fixture does with one request addressed to it.
struct FixtureAnswer {
  std::optional<std::vector<std::uint8_t>> message;  // sub-start code through checksum; none: silence
  unsigned delay_ms = 0;
  std::string summary;               // "GET DEVICE_INFO -> ACK"
  std::vector<std::string> changes;  // "DMX start address 1 -> 17"
};

class RdmFixture {
 public:
  RdmFixture(FixtureSettings settings, FixtureFault fault, unsigned late_ms);

  // `request` is an RDM message from its sub-start code, as ArtRdm carries it; `now_ms` is the
  // simulator's clock, which decides when an answer deferred by ACK_TIMER is ready. A request that is
  // not a well-formed GET or SET (wrong sub-start code, length, or checksum) is not answered.
  FixtureAnswer Handle(std::span<const std::uint8_t> request, std::uint64_t now_ms = 0);

  std::uint64_t Uid() const { return settings_.uid; }
  FixtureFault Fault() const { return fault_; }
  const FixtureSettings& Settings() const { return settings_; }
  std::uint16_t Footprint() const;
  std::size_t QueuedCount() const { return queue_.size(); }

 private:
  struct Outcome {
    std::uint8_t response_type;
    std::vector<std::uint8_t> data;
    std::vector<std::string> changes;
    // The answer's own parameter and command class where they differ from the request's (a queued
    // answer, or STATUS_MESSAGES standing in for an empty queue).
    std::optional<std::uint16_t> pid;
    std::optional<std::uint8_t> command_class;
  };
  // An answer deferred by ACK_TIMER, ready from `ready_ms` on.
  struct Queued {
    Outcome outcome;
    std::uint64_t ready_ms;
  };

  static Outcome Ack(std::vector<std::uint8_t> data) {
    return {rdm::kResponseAck, std::move(data), {}, {}, {}};
  }
  static Outcome Nack(std::uint16_t reason) {
    return {rdm::kResponseNack,
            {static_cast<std::uint8_t>(reason >> 8), static_cast<std::uint8_t>(reason & 0xFF)},
            {},
            {},
            {}};
  }
  Outcome Respond(std::uint8_t command_class, std::uint16_t pid, std::span<const std::uint8_t> data,
                  std::uint64_t now_ms);
  Outcome Get(std::uint16_t pid, std::span<const std::uint8_t> data);  // fixture_parameters.cpp
  Outcome Set(std::uint16_t pid, std::span<const std::uint8_t> data);
  Outcome GetQueuedMessage(std::span<const std::uint8_t> data, std::uint64_t now_ms);
  Outcome GetStatusMessages(std::span<const std::uint8_t> data);
  std::vector<std::uint16_t> SupportedParameters() const;
  // Cuts an ACK's data to its next ACK_OVERFLOW part (fault kAckOverflow).
  void Overflow(std::uint8_t command_class, std::uint16_t pid, Outcome& outcome);

  FixtureSettings settings_;
  FixtureFault fault_;
  unsigned late_ms_;
  std::deque<Queued> queue_;
  std::vector<StatusMessage> last_status_;  // what STATUS_GET_LAST_MESSAGE sends again
  // The rest of an answer being sent in ACK_OVERFLOW parts, and the request it answers.
  std::vector<std::uint8_t> overflow_rest_;
  std::uint16_t overflow_pid_ = 0;
  std::uint8_t overflow_class_ = 0;
};

// "4C56:00010001"
std::string UidText(std::uint64_t uid);
// E1.20's name of a parameter, "DEVICE_INFO"; "PID 0x1234" for one the fixtures do not know.
std::string PidName(std::uint16_t pid);

}  // namespace nodesim

// One simulated RDM responder on a node's DMX line: it answers GET and SET of the parameters a
// controller needs to find, read, address and identify it, and keeps what a SET changes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nodesim {

// The ways a fixture can misbehave, each named for its fault.
enum class FixtureFault {
  kNone,
  kSilent,        // takes every request, answers none
  kNack,          // answers every request with NACK (hardware fault), applies nothing
  kAckTimer,      // answers every request with ACK_TIMER and never with the data
  kLate,          // answers correctly, but only after the late delay (two ticks of a controller)
  kBadChecksum,   // answers correctly with a checksum one too high
  kDuplicateUid,  // answers correctly, with the UID of fixture 1 (usually behind another node)
};

std::optional<FixtureFault> ParseFixtureFault(std::string_view name);
std::string_view FixtureFaultName(FixtureFault fault);
// "silent, nack, ack-timer, late, bad-checksum or duplicate-uid"
std::string FixtureFaultNames();

struct Personality {
  std::uint16_t slots = 0;
  std::string description;
};

struct FixtureSettings {
  std::uint64_t uid = 0;  // 48 bits: manufacturer ID, then device ID
  std::string label;
  std::string manufacturer;
  std::string model;
  std::uint16_t model_id = 0;
  std::uint16_t category = 0;
  std::uint32_t software_version = 0;
  std::vector<Personality> personalities;  // at least one
  std::uint8_t personality = 1;            // 1-based
  std::uint16_t start_address = 1;
  bool identify = false;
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

  // `request` is an RDM message from its sub-start code, as ArtRdm carries it. A request that is not a
  // well-formed GET or SET (wrong sub-start code, length, or checksum) is not answered.
  FixtureAnswer Handle(std::span<const std::uint8_t> request);

  std::uint64_t Uid() const { return settings_.uid; }
  FixtureFault Fault() const { return fault_; }
  const FixtureSettings& Settings() const { return settings_; }
  std::uint16_t Footprint() const;

 private:
  struct Outcome {
    std::uint8_t response_type;
    std::vector<std::uint8_t> data;
    std::vector<std::string> changes;
  };
  Outcome Get(std::uint16_t pid, std::span<const std::uint8_t> data) const;
  Outcome Set(std::uint16_t pid, std::span<const std::uint8_t> data);

  FixtureSettings settings_;
  FixtureFault fault_;
  unsigned late_ms_;
};

// "4C56:00010001"
std::string UidText(std::uint64_t uid);
// E1.20's name of a parameter, "DEVICE_INFO"; "PID 0x1234" for one the fixtures do not know.
std::string PidName(std::uint16_t pid);

}  // namespace nodesim

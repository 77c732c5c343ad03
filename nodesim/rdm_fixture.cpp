#include "nodesim/rdm_fixture.h"

#include <array>
#include <cstdio>

#include "nodesim/byte_io.h"
#include "nodesim/rdm_layout.h"

namespace nodesim {
namespace {

namespace msg = rdm::message;

struct FixtureFaultInfo {
  FixtureFault fault;
  std::string_view name;
};

constexpr std::array<FixtureFaultInfo, 7> kFixtureFaults{{
    {FixtureFault::kNone, "none"},
    {FixtureFault::kSilent, "silent"},
    {FixtureFault::kNack, "nack"},
    {FixtureFault::kAckTimer, "ack-timer"},
    {FixtureFault::kLate, "late"},
    {FixtureFault::kBadChecksum, "bad-checksum"},
    {FixtureFault::kDuplicateUid, "duplicate-uid"},
}};

struct PidInfo {
  std::uint16_t pid;
  std::string_view name;
};

constexpr std::array<PidInfo, 8> kPidNames{{
    {rdm::kPidDeviceInfo, "DEVICE_INFO"},
    {rdm::kPidDeviceModelDescription, "DEVICE_MODEL_DESCRIPTION"},
    {rdm::kPidManufacturerLabel, "MANUFACTURER_LABEL"},
    {rdm::kPidDeviceLabel, "DEVICE_LABEL"},
    {rdm::kPidDmxPersonality, "DMX_PERSONALITY"},
    {rdm::kPidDmxPersonalityDescription, "DMX_PERSONALITY_DESCRIPTION"},
    {rdm::kPidDmxStartAddress, "DMX_START_ADDRESS"},
    {rdm::kPidIdentifyDevice, "IDENTIFY_DEVICE"},
}};

// An ACK_TIMER tells the controller to come back after this many tenths of a second.
constexpr std::uint16_t kAckTimerTenths = 10;

std::uint16_t Sum16(std::span<const std::uint8_t> bytes) {
  unsigned sum = msg::kStartCode;
  for (const std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

std::vector<std::uint8_t> TextData(std::string_view text) {
  const std::size_t size = std::min(text.size(), rdm::kMaxTextSize);
  return {text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size)};
}

std::vector<std::uint8_t> Be16(std::uint16_t value) {
  return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string ResponseName(std::uint8_t response_type) {
  switch (response_type) {
    case rdm::kResponseAck:
      return "ACK";
    case rdm::kResponseAckTimer:
      return "ACK_TIMER";
    default:
      return "NACK";
  }
}

}  // namespace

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

std::string FixtureFaultNames() {
  std::string names;
  for (std::size_t i = 1; i < kFixtureFaults.size(); ++i) {
    if (i > 1) names += i + 1 == kFixtureFaults.size() ? " or " : ", ";
    names += kFixtureFaults[i].name;
  }
  return names;
}

std::string UidText(std::uint64_t uid) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04X:%08X", static_cast<unsigned>((uid >> 32) & 0xFFFF),
                static_cast<unsigned>(uid & 0xFFFFFFFF));
  return text.data();
}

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

std::uint16_t RdmFixture::Footprint() const {
  const std::size_t index = settings_.personality - 1u;
  return index < settings_.personalities.size() ? settings_.personalities[index].slots : 0;
}

FixtureAnswer RdmFixture::Handle(std::span<const std::uint8_t> request) {
  FixtureAnswer answer;
  const std::size_t length = GetU8(request, msg::kLength);
  const std::uint8_t command_class = GetU8(request, msg::kCommandClass);
  const std::uint16_t pid = GetU16Be(request, msg::kPid);
  const std::size_t pdl = GetU8(request, msg::kPdl);
  const std::string what = std::string(command_class == rdm::kSetCommand ? "SET " : "GET ") + PidName(pid);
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
    outcome = {rdm::kResponseNack, Be16(rdm::kNrHardwareFault), {}};
  } else if (fault_ == FixtureFault::kAckTimer) {
    outcome = {rdm::kResponseAckTimer, Be16(kAckTimerTenths), {}};
  } else {
    outcome = command_class == rdm::kGetCommand ? Get(pid, data) : Set(pid, data);
  }

  std::vector<std::uint8_t> reply(msg::kData + outcome.data.size() + msg::kChecksumSize, 0);
  PutU8(reply, msg::kSubStartCode, msg::kSubStartCodeMessage);
  PutU8(reply, msg::kLength, static_cast<std::uint8_t>(msg::kLengthBeforeData + outcome.data.size()));
  PutBytes(reply, msg::kDestination, request.subspan(msg::kSource, msg::kUidSize));
  for (std::size_t i = 0; i < msg::kUidSize; ++i) {
    PutU8(reply, msg::kSource + i, static_cast<std::uint8_t>(settings_.uid >> (8 * (msg::kUidSize - 1 - i))));
  }
  PutU8(reply, msg::kTransaction, GetU8(request, msg::kTransaction));
  PutU8(reply, msg::kPortOrResponseType, outcome.response_type);
  PutU8(reply, msg::kMessageCount, 0);
  PutU16Be(reply, msg::kSubDevice, GetU16Be(request, msg::kSubDevice));
  PutU8(reply, msg::kCommandClass, static_cast<std::uint8_t>(command_class + rdm::kResponseOffset));
  PutU16Be(reply, msg::kPid, pid);
  PutU8(reply, msg::kPdl, static_cast<std::uint8_t>(outcome.data.size()));
  PutBytes(reply, msg::kData, outcome.data);
  const std::size_t checksum_at = msg::kData + outcome.data.size();
  std::uint16_t checksum = Sum16(std::span<const std::uint8_t>(reply).first(checksum_at));
  answer.summary = what + " -> " + ResponseName(outcome.response_type);
  switch (fault_) {
    case FixtureFault::kBadChecksum:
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

RdmFixture::Outcome RdmFixture::Get(std::uint16_t pid, std::span<const std::uint8_t> data) const {
  const auto ack = [](std::vector<std::uint8_t> bytes) {
    return Outcome{rdm::kResponseAck, std::move(bytes), {}};
  };
  const auto nack = [](std::uint16_t reason) { return Outcome{rdm::kResponseNack, Be16(reason), {}}; };
  switch (pid) {
    case rdm::kPidDeviceInfo: {
      std::vector<std::uint8_t> info(rdm::kDeviceInfoSize, 0);
      PutU16Be(info, 0, rdm::kRdmProtocolVersion);
      PutU16Be(info, 2, settings_.model_id);
      PutU16Be(info, 4, settings_.category);
      PutU32Be(info, 6, settings_.software_version);
      PutU16Be(info, 10, Footprint());
      PutU8(info, 12, settings_.personality);
      PutU8(info, 13, static_cast<std::uint8_t>(settings_.personalities.size()));
      PutU16Be(info, 14, settings_.start_address);
      PutU16Be(info, 16, 0);  // sub-devices
      PutU8(info, 18, 0);     // sensors
      return ack(std::move(info));
    }
    case rdm::kPidDeviceModelDescription:
      return ack(TextData(settings_.model));
    case rdm::kPidManufacturerLabel:
      return ack(TextData(settings_.manufacturer));
    case rdm::kPidDeviceLabel:
      return ack(TextData(settings_.label));
    case rdm::kPidDmxPersonality:
      return ack({settings_.personality, static_cast<std::uint8_t>(settings_.personalities.size())});
    case rdm::kPidDmxPersonalityDescription: {
      if (data.size() != 1) return nack(rdm::kNrFormatError);
      const std::size_t n = data[0];
      if (n < 1 || n > settings_.personalities.size()) return nack(rdm::kNrDataOutOfRange);
      const Personality& personality = settings_.personalities[n - 1];
      std::vector<std::uint8_t> reply = {static_cast<std::uint8_t>(n)};
      const auto slots = Be16(personality.slots);
      reply.insert(reply.end(), slots.begin(), slots.end());
      const auto text = TextData(personality.description);
      reply.insert(reply.end(), text.begin(), text.end());
      return ack(std::move(reply));
    }
    case rdm::kPidDmxStartAddress:
      return ack(Be16(settings_.start_address));
    case rdm::kPidIdentifyDevice:
      return ack({static_cast<std::uint8_t>(settings_.identify ? 1 : 0)});
    default:
      return nack(rdm::kNrUnknownPid);
  }
}

RdmFixture::Outcome RdmFixture::Set(std::uint16_t pid, std::span<const std::uint8_t> data) {
  const auto nack = [](std::uint16_t reason) { return Outcome{rdm::kResponseNack, Be16(reason), {}}; };
  Outcome done{rdm::kResponseAck, {}, {}};
  switch (pid) {
    case rdm::kPidDeviceLabel: {
      if (data.size() > rdm::kMaxTextSize) return nack(rdm::kNrFormatError);
      const std::string label(data.begin(), data.end());
      if (label != settings_.label)
        done.changes.push_back("label " + Quoted(settings_.label) + " -> " + Quoted(label));
      settings_.label = label;
      return done;
    }
    case rdm::kPidDmxPersonality: {
      if (data.size() != 1) return nack(rdm::kNrFormatError);
      if (data[0] < 1 || data[0] > settings_.personalities.size()) return nack(rdm::kNrDataOutOfRange);
      if (data[0] != settings_.personality) {
        done.changes.push_back("personality " + std::to_string(settings_.personality) + " -> " +
                               std::to_string(data[0]) + " (" +
                               std::to_string(settings_.personalities[data[0] - 1u].slots) + " slots)");
      }
      settings_.personality = data[0];
      return done;
    }
    case rdm::kPidDmxStartAddress: {
      if (data.size() != 2) return nack(rdm::kNrFormatError);
      const std::uint16_t address = GetU16Be(data, 0);
      if (address < 1 || address > rdm::kMaxStartAddress) return nack(rdm::kNrDataOutOfRange);
      if (address != settings_.start_address) {
        done.changes.push_back("DMX start address " + std::to_string(settings_.start_address) + " -> " +
                               std::to_string(address));
      }
      settings_.start_address = address;
      return done;
    }
    case rdm::kPidIdentifyDevice: {
      if (data.size() != 1) return nack(rdm::kNrFormatError);
      if (data[0] > 1) return nack(rdm::kNrDataOutOfRange);
      const bool on = data[0] == 1;
      if (on != settings_.identify)
        done.changes.push_back(std::string("identify ") + (on ? "off -> on" : "on -> off"));
      settings_.identify = on;
      return done;
    }
    case rdm::kPidDeviceInfo:
    case rdm::kPidDeviceModelDescription:
    case rdm::kPidManufacturerLabel:
    case rdm::kPidDmxPersonalityDescription:
      return nack(rdm::kNrUnsupportedCommandClass);
    default:
      return nack(rdm::kNrUnknownPid);
  }
}

}  // namespace nodesim

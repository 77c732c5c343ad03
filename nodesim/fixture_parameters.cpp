// What a fixture answers for each parameter it supports, GET and SET, and what a SET changes.
#include <algorithm>

#include "nodesim/byte_io.h"
#include "nodesim/fixture_data.h"
#include "nodesim/rdm_fixture.h"

namespace nodesim {
namespace {

// One answer holds at most this many status messages; the rest wait for the next request.
constexpr std::size_t kMaxStatusMessagesPerAnswer = rdm::message::kMaxPdl / rdm::kStatusMessageSize;

// The cast keeps the two's complement bits, so -1 goes out as 0xFF 0xFF.
std::vector<std::uint8_t> SignedBe16(std::int16_t value) { return Be16(static_cast<std::uint16_t>(value)); }

std::string HoursChange(std::string_view what, std::uint32_t before, std::uint32_t after) {
  return std::string(what) + " " + std::to_string(before) + " -> " + std::to_string(after);
}

}  // namespace

// E1.20 keeps the parameters every responder must support (DEVICE_INFO, SOFTWARE_VERSION_LABEL,
// DMX_START_ADDRESS, IDENTIFY_DEVICE, SUPPORTED_PARAMETERS itself) out of the list.
std::vector<std::uint16_t> RdmFixture::SupportedParameters() const {
  std::vector<std::uint16_t> pids = {rdm::kPidQueuedMessage,
                                     rdm::kPidStatusMessages,
                                     rdm::kPidDeviceModelDescription,
                                     rdm::kPidManufacturerLabel,
                                     rdm::kPidDeviceLabel,
                                     rdm::kPidDmxPersonality,
                                     rdm::kPidDmxPersonalityDescription};
  // The optional parameters are listed under the same conditions by which Get and Set know them:
  // without sensors or an hours value, both answer kNrUnknownPid. Change the list and those checks
  // together.
  if (!settings_.sensors.empty()) {
    pids.push_back(rdm::kPidSensorDefinition);
    pids.push_back(rdm::kPidSensorValue);
  }
  if (settings_.device_hours) pids.push_back(rdm::kPidDeviceHours);
  if (settings_.lamp_hours) pids.push_back(rdm::kPidLampHours);
  return pids;
}

// Answers from one of two lists: the messages still waiting in settings_, or last_status_, a copy
// of the batch sent most recently. The copy lets a controller that lost an answer ask for it
// again, although the messages are already gone from the waiting list.
RdmFixture::Outcome RdmFixture::GetStatusMessages(std::span<const std::uint8_t> data) {
  if (data.size() != 1) return Nack(rdm::kNrFormatError);
  const std::uint8_t wanted = data[0];
  if (wanted > rdm::kStatusError) return Nack(rdm::kNrDataOutOfRange);
  std::vector<StatusMessage> sent;
  std::vector<std::string> changes;
  if (wanted == rdm::kStatusGetLastMessage) {
    // Only copies, so the same batch can be asked for any number of times and no change is
    // reported.
    sent = last_status_;
  } else if (wanted != rdm::kStatusNone) {
    // A type asks for the messages of that severity and worse; those sent are cleared on the device.
    auto& waiting = settings_.status_messages;
    // Has no increment of its own, because erase already returns the next element. Messages that
    // are too mild, or that no longer fit, keep their order: with types 2, 4 and 3 waiting and 3
    // wanted, 4 and 3 are sent and 2 stays.
    for (auto it = waiting.begin(); it != waiting.end() && sent.size() < kMaxStatusMessagesPerAnswer;) {
      if (it->type >= wanted) {
        sent.push_back(*it);
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    if (!sent.empty()) {
      changes.push_back(std::to_string(sent.size()) + " status message" + (sent.size() == 1 ? "" : "s") +
                        " read and cleared");
      // Replaced only by a batch that holds something, so a request that finds nothing waiting
      // does not lose the previous one.
      last_status_ = sent;
    }
  }
  std::vector<std::uint8_t> bytes;
  // Each message takes 2 + 1 + 2 + 2 + 2 = 9 bytes. The limit per answer is worked out from
  // rdm::kStatusMessageSize, so a field added here must be counted there as well.
  for (const StatusMessage& message : sent) {
    Append(bytes, Be16(message.sub_device));
    bytes.push_back(message.type);
    Append(bytes, Be16(message.id));
    Append(bytes, SignedBe16(message.data1));
    Append(bytes, SignedBe16(message.data2));
  }
  Outcome outcome = Ack(std::move(bytes));
  outcome.changes = std::move(changes);
  return outcome;
}

// Reads settings_ and leaves it unchanged, which lets Set call it to build a reply. Where a
// request must name a sensor or personality, a wrong length gives a format error and a wrong
// number gives out of range, in that order.
RdmFixture::Outcome RdmFixture::Get(std::uint16_t pid, std::span<const std::uint8_t> data) {
  // Null stands for a wrong length as well as an unknown sensor, so the length is tested before
  // this is called, to give each its own reason.
  const auto sensor_at = [&]() -> const Sensor* {
    if (data.size() != 1 || data[0] >= settings_.sensors.size()) return nullptr;
    return &settings_.sensors[data[0]];
  };
  switch (pid) {
    case rdm::kPidSupportedParameters: {
      std::vector<std::uint8_t> bytes;
      for (const std::uint16_t supported : SupportedParameters()) Append(bytes, Be16(supported));
      return Ack(std::move(bytes));
    }
    case rdm::kPidDeviceInfo: {
      // The offsets follow from the widths of the fields before them: the 4-byte version at 6 puts
      // the footprint at 10, and the sensor count at 18 is the last of 19 bytes. The Put functions
      // throw if a field does not fit, so a changed layout needs a matching rdm::kDeviceInfoSize.
      // Personality and sensor counts have one byte each, which limits them to 255.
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
      PutU8(info, 18, static_cast<std::uint8_t>(settings_.sensors.size()));
      return Ack(std::move(info));
    }
    case rdm::kPidDeviceModelDescription:
      return Ack(TextData(settings_.model));
    case rdm::kPidManufacturerLabel:
      return Ack(TextData(settings_.manufacturer));
    case rdm::kPidDeviceLabel:
      return Ack(TextData(settings_.label));
    case rdm::kPidSoftwareVersionLabel:
      return Ack(TextData(settings_.software_label));
    case rdm::kPidDmxPersonality:
      return Ack({settings_.personality, static_cast<std::uint8_t>(settings_.personalities.size())});
    case rdm::kPidDmxPersonalityDescription: {
      if (data.size() != 1) return Nack(rdm::kNrFormatError);
      const std::size_t n = data[0];
      // Personalities are numbered from 1 on the wire: with three of them, 3 reads index 2, while
      // 0 and 4 are refused.
      if (n < 1 || n > settings_.personalities.size()) return Nack(rdm::kNrDataOutOfRange);
      const Personality& personality = settings_.personalities[n - 1];
      std::vector<std::uint8_t> reply = {static_cast<std::uint8_t>(n)};
      Append(reply, Be16(personality.slots));
      // The text goes last because nothing in the reply gives its length; it runs to the end of
      // the data.
      Append(reply, TextData(personality.description));
      return Ack(std::move(reply));
    }
    case rdm::kPidDmxStartAddress:
      return Ack(Be16(settings_.start_address));
    case rdm::kPidIdentifyDevice:
      return Ack({static_cast<std::uint8_t>(settings_.identify ? 1 : 0)});
    case rdm::kPidSensorDefinition:
    case rdm::kPidSensorValue: {
      // Tested before the length, so a fixture without sensors disowns the parameter whatever the
      // request holds.
      if (settings_.sensors.empty()) return Nack(rdm::kNrUnknownPid);
      if (data.size() != 1) return Nack(rdm::kNrFormatError);
      const Sensor* sensor = sensor_at();
      if (sensor == nullptr) return Nack(rdm::kNrDataOutOfRange);
      std::vector<std::uint8_t> reply = {data[0]};
      if (pid == rdm::kPidSensorDefinition) {
        // One byte at a time: GCC 12 misreads an initializer-list insert here as out of bounds.
        for (const std::uint8_t byte : {sensor->type, sensor->unit, sensor->prefix}) reply.push_back(byte);
        for (const std::int16_t bound :
             {sensor->range_min, sensor->range_max, sensor->normal_min, sensor->normal_max})
          Append(reply, SignedBe16(bound));
        reply.push_back(sensor->recorded_support);
        Append(reply, TextData(sensor->description));
      } else {
        // A value the sensor does not support goes out as 0 instead of being left out, so the
        // later fields keep their places and the reply is 1 + 4 * 2 = 9 bytes.
        const bool extremes = (sensor->recorded_support & rdm::kSensorLowestHighest) != 0;
        const bool recorded = (sensor->recorded_support & rdm::kSensorRecordedValue) != 0;
        Append(reply, SignedBe16(sensor->value));
        Append(reply, SignedBe16(extremes ? sensor->lowest : 0));
        Append(reply, SignedBe16(extremes ? sensor->highest : 0));
        Append(reply, SignedBe16(recorded ? sensor->recorded : 0));
      }
      return Ack(std::move(reply));
    }
    case rdm::kPidDeviceHours:
      if (!settings_.device_hours) return Nack(rdm::kNrUnknownPid);
      return Ack(Be32(*settings_.device_hours));
    case rdm::kPidLampHours:
      if (!settings_.lamp_hours) return Nack(rdm::kNrUnknownPid);
      return Ack(Be32(*settings_.lamp_hours));
    default:
      return Nack(rdm::kNrUnknownPid);
  }
}

// Checks a request fully before writing to settings_, so a refused one leaves the fixture as it
// was. The result starts as an empty acknowledgment; a line is added to its changes when a value
// really differs, except that a sensor reset is noted each time.
RdmFixture::Outcome RdmFixture::Set(std::uint16_t pid, std::span<const std::uint8_t> data) {
  Outcome done = Ack({});
  switch (pid) {
    case rdm::kPidDeviceLabel: {
      // Too long a label is refused here, not cut as TextData would do. An empty one passes and
      // clears the label.
      if (data.size() > rdm::kMaxTextSize) return Nack(rdm::kNrFormatError);
      const std::string label(data.begin(), data.end());
      // The line quotes the old label, so it has to be made before the assignment below; the other
      // settings keep the same order.
      if (label != settings_.label)
        done.changes.push_back("label " + Quoted(settings_.label) + " -> " + Quoted(label));
      settings_.label = label;
      return done;
    }
    case rdm::kPidDmxPersonality: {
      if (data.size() != 1) return Nack(rdm::kNrFormatError);
      // Also guards the lookup in personalities below, where number 1 is index 0.
      if (data[0] < 1 || data[0] > settings_.personalities.size()) return Nack(rdm::kNrDataOutOfRange);
      if (data[0] != settings_.personality) {
        done.changes.push_back("personality " + std::to_string(settings_.personality) + " -> " +
                               std::to_string(data[0]) + " (" +
                               std::to_string(settings_.personalities[data[0] - 1u].slots) + " slots)");
      }
      settings_.personality = data[0];
      return done;
    }
    case rdm::kPidDmxStartAddress: {
      if (data.size() != 2) return Nack(rdm::kNrFormatError);
      // High byte first: 0x01 0x00 is address 256.
      const std::uint16_t address = GetU16Be(data, 0);
      if (address < 1 || address > rdm::kMaxStartAddress) return Nack(rdm::kNrDataOutOfRange);
      if (address != settings_.start_address) {
        done.changes.push_back("DMX start address " + std::to_string(settings_.start_address) + " -> " +
                               std::to_string(address));
      }
      settings_.start_address = address;
      return done;
    }
    case rdm::kPidIdentifyDevice: {
      if (data.size() != 1) return Nack(rdm::kNrFormatError);
      // Only 0 and 1 are valid; other values are refused, not taken as on.
      if (data[0] > 1) return Nack(rdm::kNrDataOutOfRange);
      const bool on = data[0] == 1;
      if (on != settings_.identify)
        done.changes.push_back(std::string("identify ") + (on ? "off -> on" : "on -> off"));
      settings_.identify = on;
      return done;
    }
    case rdm::kPidSensorValue: {
      // Resets the lowest, highest and recorded values to the present one (0xFF: every sensor).
      if (settings_.sensors.empty()) return Nack(rdm::kNrUnknownPid);
      if (data.size() != 1) return Nack(rdm::kNrFormatError);
      const bool all = data[0] == rdm::kSensorAll;
      // The value for all sensors has to be let through first, since it is no index. With three
      // sensors, 2 is the highest single number accepted.
      if (!all && data[0] >= settings_.sensors.size()) return Nack(rdm::kNrDataOutOfRange);
      for (std::size_t n = 0; n < settings_.sensors.size(); ++n) {
        if (!all && n != data[0]) continue;
        Sensor& sensor = settings_.sensors[n];
        // A sensor at 20 with lowest 5 and highest 40 has 20 in all three afterwards; the present
        // value itself is not touched.
        sensor.lowest = sensor.highest = sensor.recorded = sensor.value;
      }
      done.changes.push_back(all ? "every sensor reset" : "sensor " + std::to_string(data[0]) + " reset");
      if (all) {
        // No single sensor's readings can stand for all of them, so the four 16-bit values are 0.
        // The nine bytes match the length of a reply for one sensor.
        done.data = {rdm::kSensorAll, 0, 0, 0, 0, 0, 0, 0, 0};
      } else {
        // Has to follow the reset, so that the reply carries the new values. The number was
        // checked above, so Get finds the sensor.
        done.data = Get(rdm::kPidSensorValue, data).data;
      }
      return done;
    }
    case rdm::kPidDeviceHours:
    case rdm::kPidLampHours: {
      // A reference, so that one path checks and writes whichever counter the parameter names. An
      // empty optional means that the fixture does not have that counter, and a SET cannot create
      // it.
      std::optional<std::uint32_t>& hours =
          pid == rdm::kPidDeviceHours ? settings_.device_hours : settings_.lamp_hours;
      if (!hours) return Nack(rdm::kNrUnknownPid);
      if (data.size() != 4) return Nack(rdm::kNrFormatError);
      // All 32-bit values are accepted, including ones lower than the present count, so a counter
      // can be set back to 0.
      const std::uint32_t value = GetU32Be(data, 0);
      if (value != *hours)
        done.changes.push_back(
            HoursChange(pid == rdm::kPidDeviceHours ? "device hours" : "lamp hours", *hours, value));
      hours = value;
      return done;
    }
    // Get answers these, so the refusal says that the command class is wrong, not that the
    // parameter is unknown.
    case rdm::kPidSupportedParameters:
    case rdm::kPidDeviceInfo:
    case rdm::kPidDeviceModelDescription:
    case rdm::kPidManufacturerLabel:
    case rdm::kPidSoftwareVersionLabel:
    case rdm::kPidDmxPersonalityDescription:
      return Nack(rdm::kNrUnsupportedCommandClass);
    case rdm::kPidSensorDefinition:
      // Without sensors, Get does not know this parameter either, and the reason given here has to
      // agree.
      return Nack(settings_.sensors.empty() ? rdm::kNrUnknownPid : rdm::kNrUnsupportedCommandClass);
    default:
      return Nack(rdm::kNrUnknownPid);
  }
}

}  // namespace nodesim

/*
 * Collects one device's RDM parameters through a queue that has at most one request outstanding,
 * and formats the result as text lines. Read resets the details and queues the first three
 * requests; each current answer stores its data or a failure, and then the next request is
 * submitted and changed_ is called. The third answer triggers the requests that depend on the
 * first two. The generation number ties an answer to the Read that asked for it, so a late one
 * cannot write into another device's details.
 */
#include "rdm/device_details.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/dotted_quad.h"
#include "rdm/e120_names.h"
#include "rdm/e120_protocol.h"
#include "rdm/uid_text.h"

namespace lumivane::rdm {

namespace pid = e120::pid;

namespace {

std::string Hex(unsigned value, int digits) {
  // Twelve characters hold the widest use here: 0x, eight digits and the terminating zero.
  std::array<char, 12> t{};
  std::snprintf(t.data(), t.size(), "0x%0*x", digits, value);
  return t.data();
}

std::string PidLabel(std::uint16_t p) {
  const std::string_view name = PidNameOf(p);
  return Hex(p, 4) + (name.empty() ? "" : " " + std::string(name));
}

std::string WithUnit(std::int16_t value, const std::optional<SensorDefinition>& d) {
  std::string t = std::to_string(value);
  if (!d) return t;
  const std::string unit =
      std::string(SensorPrefixSymbol(d->prefix)) + std::string(SensorUnitSymbol(d->unit));
  return unit.empty() ? t : t + " " + unit;
}

}  // namespace

// The requester is held by reference and must outlive the reader; the callbacks capture this, so
// the reader must still exist when an answer arrives.
DeviceDetailsReader::DeviceDetailsReader(RdmRequester& requester, std::function<void()> changed)
    : requester_(requester), changed_(std::move(changed)) {}

void DeviceDetailsReader::Queue(Ask ask) {
  // The count covers the request in flight as well as those still queued.
  ++details_.waiting;
  queue_.push_back(std::move(ask));
  SubmitNext();
}

void DeviceDetailsReader::SubmitNext() {
  if (in_flight_ || queue_.empty()) return;
  Ask ask = std::move(queue_.front());
  queue_.pop_front();
  RdmCall call;
  call.uid = details_.uid;
  call.route = details_.route;
  call.command_class = CommandClass::Get;
  call.pid = ask.pid;
  call.data = ask.data;
  // Set before Submit so that an answer delivered during the call would still leave the flag
  // cleared. The PID and data were copied above because ask is moved into the callback.
  in_flight_ = true;
  requester_.Submit(std::move(call),
                    [this, generation = generation_, ask = std::move(ask)](const RdmAnswer& a) {
                      // Cleared for outdated answers too; otherwise the requests of a new Read
                      // would stay queued behind one that is already over.
                      in_flight_ = false;
                      // An answer for a device no longer shown, or for the Read before, is left out.
                      if (generation == generation_) {
                        --details_.waiting;
                        if (a.outcome == RdmOutcome::Ack) {
                          ask.on_ack(a);
                        } else {
                          details_.failures.push_back({ask.what, a.failure_text});
                        }
                        // Runs before changed_, so when it queues more requests the window does
                        // not see a moment with none waiting.
                        if (ask.then) ask.then();
                      }
                      SubmitNext();
                      if (changed_) changed_();
                    });
}

// Starts over for a device without cancelling a request in flight; the new ones wait until that is
// answered. The queue must be emptied along with the details because a queued Ask holds no UID:
// SubmitNext takes it from details_ and would send old requests to the new device.
void DeviceDetailsReader::Read(std::uint64_t uid, RdmRoute route) {
  ++generation_;
  details_ = {};
  details_.uid = uid;
  details_.route = route;
  queue_.clear();
  Queue({pid::kDeviceInfo, {}, "DEVICE_INFO", [this](const RdmAnswer& a) {
           details_.info = ParseDeviceInfo(a.data);
           // An acknowledged reply can still fail to parse, and then its size is listed as the
           // reason.
           if (!details_.info) {
             details_.failures.push_back({"DEVICE_INFO", {"%1 bytes", {std::to_string(a.data.size())}}});
           }
         }});
  Queue({pid::kSupportedParameters, {}, "SUPPORTED_PARAMETERS", [this](const RdmAnswer& a) {
           details_.supported = ParseSupportedParameters(a.data);
         }});
  // Required of every device, so asked whatever the list says. Its answer comes after the two above, so
  // the sensors and counters, which depend on them, are asked from there.
  Queue({pid::kSoftwareVersionLabel,
         {},
         "SOFTWARE_VERSION_LABEL",
         [this](const RdmAnswer& a) { details_.software_version = ParseTextParameter(a.data); },
         [this] { AskAfterParameters(); }});
}

bool DeviceDetailsReader::Supports(std::uint16_t p) const {
  // A device that does not list its parameters is asked for the common ones all the same.
  if (!details_.supported || details_.supported->empty()) return true;
  return std::find(details_.supported->begin(), details_.supported->end(), p) != details_.supported->end();
}

// Runs once the first three answers are in, whether they succeeded or not. Two sensors give
// definition 0, value 0, definition 1, value 1; without DEVICE_INFO the count is 0 and only the
// status and counter requests are considered.
void DeviceDetailsReader::AskAfterParameters() {
  const int sensors = details_.info ? details_.info->sensor_count : 0;
  details_.sensors.assign(static_cast<std::size_t>(sensors), {});
  for (int s = 0; s < sensors; ++s) {
    const auto n = static_cast<std::uint8_t>(s);
    if (Supports(pid::kSensorDefinition)) {
      Queue({pid::kSensorDefinition,
             {n},
             "SENSOR_DEFINITION " + std::to_string(s),
             [this, s](const RdmAnswer& a) {
               details_.sensors[static_cast<std::size_t>(s)].definition = ParseSensorDefinition(a.data);
             }});
    }
    AskSensorValue(n);
  }
  if (Supports(pid::kStatusMessages)) {
    Queue(
        {pid::kStatusMessages, {e120::status_type::kAdvisory}, "STATUS_MESSAGES", [this](const RdmAnswer& a) {
           details_.status = ParseStatusMessages(a.data);
         }});
  }
  if (Supports(pid::kDeviceHours)) {
    Queue({pid::kDeviceHours, {}, "DEVICE_HOURS", [this](const RdmAnswer& a) {
             details_.device_hours = ParseCounter32(a.data);
           }});
  }
  if (Supports(pid::kLampHours)) {
    Queue({pid::kLampHours, {}, "LAMP_HOURS", [this](const RdmAnswer& a) {
             details_.lamp_hours = ParseCounter32(a.data);
           }});
  }
}

// The value is replaced only when the device acknowledges, so a failed refresh keeps the earlier
// reading and adds a failure.
void DeviceDetailsReader::AskSensorValue(std::uint8_t n) {
  Queue({pid::kSensorValue, {n}, "SENSOR_VALUE " + std::to_string(n), [this, n](const RdmAnswer& a) {
           if (n < details_.sensors.size()) details_.sensors[n].value = ParseSensorValue(a.data);
         }});
}

// Does nothing before the first Read, when the UID is 0, and asks nothing until the sensor list
// has been sized from DEVICE_INFO. It keeps the generation, so other requests still waiting stay
// valid.
void DeviceDetailsReader::RefreshSensors() {
  if (details_.uid == 0) return;
  for (std::size_t s = 0; s < details_.sensors.size(); ++s) AskSensorValue(static_cast<std::uint8_t>(s));
}

// Works at any stage of reading: values not there yet show as a dash or leave their lines out.
std::vector<std::string> DeviceDetailsLines(const DeviceDetails& d, const TextTable& texts) {
  std::vector<std::string> lines;
  lines.push_back(texts.Tr("UID: %1  node: %2  Port-Address: %3", UidText(d.uid),
                           platform::DottedQuad(d.route.node_address), d.route.port_address));
  lines.push_back(d.waiting > 0 ? texts.Tr("Reading... (%1 requests waiting)", d.waiting)
                                : texts.Tr("Read."));
  const auto or_dash = [](const std::optional<std::string>& t) { return t ? *t : std::string("-"); };
  lines.push_back(texts.Tr("Software version: %1", or_dash(d.software_version)));
  if (d.info) {
    const DeviceInfo& i = *d.info;
    lines.push_back(texts.Tr("Model ID: %1  category: %2  software version ID: %3", Hex(i.model_id, 4),
                             Hex(i.product_category, 4), Hex(i.software_version_id, 8)));
    lines.push_back(texts.Tr("Footprint: %1  personality: %2 of %3  start address: %4", i.footprint,
                             i.current_personality, i.personality_count, i.start_address));
    lines.push_back(texts.Tr("Sub-devices: %1  sensors: %2", i.sub_device_count, i.sensor_count));
  }
  const auto counter = [](const std::optional<std::uint32_t>& c) {
    return c ? std::to_string(*c) : std::string("-");
  };
  lines.push_back(
      texts.Tr("Device hours: %1  lamp hours: %2", counter(d.device_hours), counter(d.lamp_hours)));

  lines.push_back(texts.Tr("Sensors:"));
  for (std::size_t s = 0; s < d.sensors.size(); ++s) {
    const DeviceDetails::Sensor& sensor = d.sensors[s];
    const std::string name = sensor.definition ? sensor.definition->description : std::string();
    const std::string type = sensor.definition ? std::string(SensorTypeName(sensor.definition->type)) : "";
    std::string line = "  " + std::to_string(s) + " " + name + (type.empty() ? "" : " (" + type + ")") + ": ";
    line += sensor.value ? WithUnit(sensor.value->present, sensor.definition) : "-";
    // Lowest and highest only where the definition says the device keeps them.
    if (sensor.value && sensor.definition && sensor.definition->KeepsLowestHighest()) {
      line += "  " + texts.Tr("lowest %1, highest %2", WithUnit(sensor.value->lowest, sensor.definition),
                              WithUnit(sensor.value->highest, sensor.definition));
    }
    if (sensor.definition) {
      line += "  " + texts.Tr("normal %1..%2", sensor.definition->normal_min, sensor.definition->normal_max);
    }
    lines.push_back(line);
  }
  lines.push_back(texts.Tr("Status messages (reading them clears them on the device):"));
  // An empty list means the device answered with no messages; with no answer, nothing follows the
  // heading.
  if (d.status && d.status->empty()) lines.push_back("  " + texts.Tr("none"));
  if (d.status) {
    for (const StatusMessage& m : *d.status) {
      const std::string text = StatusMessageText(m.id, m.data1, m.data2);
      lines.push_back("  " + texts.Tr("sub-device %1 %2 %3: %4", m.sub_device, StatusTypeName(m.type),
                                      Hex(m.id, 4), text.empty() ? std::string("-") : text));
    }
  }
  if (d.supported) {
    lines.push_back(texts.Tr("Supported parameters (%1):", d.supported->size()));
    for (const std::uint16_t p : *d.supported) lines.push_back("  " + PidLabel(p));
  }
  for (const DetailsFailure& failure : d.failures) {
    // The reason is stored as a form with arguments and translated here, so it follows the
    // language shown: "%1 bytes" with 12 reads "12 bytes" when untranslated.
    const std::string why = FillPlaceholders(texts.Lookup(failure.why.form), failure.why.arguments);
    lines.push_back(texts.Tr("Not read: %1", failure.what + ": " + why));
  }
  return lines;
}

}  // namespace lumivane::rdm

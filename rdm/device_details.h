// What the RDM parameter browser reads of one device through the request layer: DEVICE_INFO, the
// supported parameters, the software version, every sensor's definition and value, the status messages
// and the hour counters, asked one after another without blocking; and the lines that show them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/text_table.h"
#include "rdm/e120_replies.h"
#include "rdm/rdm_requester.h"

namespace lumivane::rdm {

// A request that failed: what it asked for (a PID's name) and why.
struct DetailsFailure {
  std::string what;
  RdmFailureText why;
};

struct DeviceDetails {
  std::uint64_t uid = 0;
  RdmRoute route;
  std::optional<DeviceInfo> info;
  std::optional<std::vector<std::uint16_t>> supported;
  std::optional<std::string> software_version;
  struct Sensor {
    std::optional<SensorDefinition> definition;
    std::optional<SensorValue> value;
  };
  std::vector<Sensor> sensors;
  std::optional<std::vector<StatusMessage>> status;
  std::optional<std::uint32_t> device_hours;
  std::optional<std::uint32_t> lamp_hours;
  std::vector<DetailsFailure> failures;  // SENSOR_VALUE 1: no answer from 7a70:00000001 after 3 tries
  int waiting = 0;                       // requests asked and not answered yet
};

class DeviceDetailsReader {
 public:
  // `changed` runs after every answer, for the window to show the details again.
  DeviceDetailsReader(RdmRequester& requester, std::function<void()> changed);

  // Forgets what was read and asks everything of this device. Answers to an earlier Read are ignored.
  void Read(std::uint64_t uid, RdmRoute route);
  // Asks each sensor's value again.
  void RefreshSensors();
  const DeviceDetails& Details() const { return details_; }
  bool Busy() const { return details_.waiting > 0; }

 private:
  using Handler = std::function<void(const RdmAnswer&)>;
  struct Ask {
    std::uint16_t pid = 0;
    std::vector<std::uint8_t> data;
    std::string what;  // how a failure names it
    Handler on_ack;
    std::function<void()> then = {};  // after the answer, whatever it was
  };
  // Queues a request. The reader hands the layer one at a time, so that a new Read drops what the last
  // one still had to ask.
  void Queue(Ask ask);
  void SubmitNext();
  void AskAfterParameters();
  void AskSensorValue(std::uint8_t n);
  bool Supports(std::uint16_t pid) const;

  RdmRequester& requester_;
  std::function<void()> changed_;
  DeviceDetails details_;
  std::deque<Ask> queue_;
  bool in_flight_ = false;
  std::uint64_t generation_ = 0;
};

// The browser's view of the details, one line each, the labels in the language shown.
std::vector<std::string> DeviceDetailsLines(const DeviceDetails& details, const TextTable& texts);

}  // namespace lumivane::rdm

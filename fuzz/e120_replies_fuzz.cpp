// Any bytes as the parameter data of the replies a device's details are read from (the first byte picks
// the parser): each parser refuses a length E1.20 does not allow, and what it accepts holds what the bytes
// said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "rdm/e120_names.h"
#include "rdm/e120_replies.h"

namespace rdm = lumivane::rdm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      if (rdm::ParseDeviceInfo(input).has_value() != (input.size() == 19)) std::abort();
      break;
    case 1:
      if (const auto pids = rdm::ParseSupportedParameters(input)) {
        if (pids->size() * 2 != input.size()) std::abort();
        for (const std::uint16_t pid : *pids) static_cast<void>(rdm::PidNameOf(pid));
      }
      break;
    case 2:
      if (const auto d = rdm::ParseSensorDefinition(input)) {
        if (input.size() < 13 || input.size() > 45 || d->description.size() > 3 * 32) std::abort();
        static_cast<void>(rdm::SensorTypeName(d->type));
        static_cast<void>(rdm::SensorUnitSymbol(d->unit));
        static_cast<void>(rdm::SensorPrefixSymbol(d->prefix));
      }
      break;
    case 3:
      if (rdm::ParseSensorValue(input).has_value() != (input.size() == 9)) std::abort();
      break;
    case 4:
      if (const auto messages = rdm::ParseStatusMessages(input)) {
        if (messages->size() * 9 != input.size()) std::abort();
        for (const rdm::StatusMessage& m : *messages) {
          static_cast<void>(rdm::StatusTypeName(m.type));
          static_cast<void>(rdm::StatusMessageText(m.id, m.data1, m.data2));
        }
      } else if (input.size() % 9 == 0) {
        std::abort();
      }
      break;
    default:
      if (rdm::ParseTextParameter(input).has_value() != (input.size() <= 32)) std::abort();
      static_cast<void>(rdm::ParseCounter32(input));
      break;
  }
  return 0;
}

// The RDM side of the main window: the devices known, the entry the next request addresses, the
// request counters, what the panel's device last reported, and the tick's polling and identify sweeps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rdm/uid_table.h"

namespace lumivane {

struct DeviceTableState {
  std::array<UidEntry, kUidTableSize> UidTable{};
  std::int32_t DeviceCount = 0;
  std::int32_t RdmTargetIndex = 0;
  std::uint8_t RdmTransactionNumber = 0;  // of the next request; wraps after 255

  // From the last DEVICE_INFO of the panel's device.
  std::uint8_t PersonalityCount = 1;
  std::uint8_t CurrentPersonality = 1;
  // The personality number of each item of ComboBox_personality, item for item: descriptions arrive
  // in any order.
  std::vector<std::uint8_t> PersonalityItemNumbers;

  // The tick's work on the RDM page: DEVICE_INFO passes after a discovery, identify sweeps for the patch
  // window's selection.
  std::int32_t DeviceInfoPasses = 0;
  std::uint32_t InfoPollIndex = 0;
  std::int32_t IdentifyPasses = 0;
  std::uint32_t IdentifySweepIndex = 0;
};

}  // namespace lumivane

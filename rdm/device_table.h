// The RDM side of the main window: the devices known, the entry the next request addresses, the
// request counters, what the panel's device last reported, and the tick's polling and identify sweeps.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "rdm/uid_table.h"

namespace lumivane {

// Where the RDM page's fields came from since the last Read: Write sends only what an answer or the
// user put there, never a blank field or the previous device's values.
struct PanelFieldsState {
  bool Filling = false;         // the program writes the fields: their change handlers leave them alone
  bool NoFootprint = false;     // the device reported start address 0xFFFF and footprint 0
  bool AddressEntered = false;  // typed or stepped by the user since the device's last answer
  bool PersonalityChosen = false;
  bool LabelEntered = false;
  bool AwaitingInfo = false;  // Read blanked the fields and no DEVICE_INFO has filled them yet
  bool AwaitingLabel = false;
  bool InfoAnswered = false;  // any DEVICE_INFO reply from ReadUid since the Read
  std::uint64_t ReadUid = 0;
  std::optional<std::chrono::nanoseconds> NoAnswerDue;  // when the log says that ReadUid stayed silent
};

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

  PanelFieldsState Panel;
};

}  // namespace lumivane

// The RDM devices known: the table the device list, the patch window's list and every RDM request
// read, and the entry the next request addresses.
#pragma once

#include <array>
#include <cstdint>

#include "rdm/uid_table.h"

namespace lumivane {

struct DeviceTableState {
  std::array<UidEntry, kUidTableSize> UidTable{};
  std::int32_t DeviceCount = 0;
  std::int32_t RdmTargetIndex = 0;
};

}  // namespace lumivane

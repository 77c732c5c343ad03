// The device table's clear, which the node list's clear runs too.
#include "app/Unit1.h"

namespace lumivane {

// Only the device list and the entries' UIDs go; the other fields of the entries stay as they were.
void TForm1::ClearUidTable() {
  ComboBox_UID->ClearItems();
  for (int i = 0; i < Devices.DeviceCount; ++i) Devices.UidTable[static_cast<std::size_t>(i)].Uid = 0;
  Devices.DeviceCount = 0;
}

}  // namespace lumivane

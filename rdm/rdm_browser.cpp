// The RDM page's "Details..." button: the browser window for the device chosen in ComboBox_UID, reached
// through the node that reported it.
#include "app/Unit1.h"
#include "platform/dotted_quad.h"
#include "rdm/rdm_browser_window.h"

namespace lumivane {

void TForm1::ButtonRdmDetailsClick() {
  const int selected = ComboBox_UID->ItemIndex();
  if (selected < 0 || selected >= Devices.DeviceCount || RdmBrowser == nullptr) {
    Message->Add(Tr("Details: choose a device first"));
    return;
  }
  const UidEntry& entry = Devices.UidTable[static_cast<std::size_t>(selected)];
  rdm::RdmRoute route;
  route.port_address = entry.PortAddress;
  // A device from a loaded list names no node: its requests go where the page's own requests go.
  route.node_address = entry.NodeAddress != 0 ? entry.NodeAddress
                                              : platform::ParseDottedQuad(ComboBoxSend->Text()).value_or(0);
  RdmBrowser->ShowDevice(entry.Uid, route);
}

}  // namespace lumivane

// Finding the RDM devices behind the nodes: ArtTodControl out on the four port universes, ArtTodData in
// (only with the nodes' trailer), the device table with its list on the RDM page.
#include <algorithm>
#include <string>

#include "app/Unit1.h"
#include "app/edit_text_value.h"
#include "artnet/bytes.h"
#include "artnet/port_address.h"
#include "platform/dotted_quad.h"
#include "rdm/art_tod.h"
#include "rdm/rdm_message.h"
#include "rdm/rdm_protocol.h"
#include "rdm/tod_data.h"

namespace lumivane {

namespace tod = rdm::tod_data;

void TForm1::DiscoverDevices() {
  LoggedOnce.Restart();
  Message->Add("Search for device Discover...");
  for (vcl::TEdit* edit : {Edit_Universe1, Edit_Universe2, Edit_Universe3, Edit_Universe4}) {
    SendTodControl(static_cast<std::uint16_t>(EditTextValue(edit->Text())));
  }
}

void TForm1::SendTodControl(std::uint16_t port_address) {
  const std::size_t n = rdm::PackArtTodControl(port_address, rdm::tod_control::kAtcNone, TxPacket);
  SendTxPacket(ComboBoxSend->Text(), n);
}

void TForm1::HandleTodData(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  const rdm::ArtTodData tod_data = rdm::ParseArtTodData(datagram);
  // Every table a node sends restarts the polling, whatever follows: a full table two passes, a NAK none.
  Devices.DeviceInfoPasses = tod_data.command_response == tod::kTodFull ? 2 : 0;
  if (tod_data.port != ComboBox_Port->ItemIndex() + 1) return;
  const std::uint16_t port_address = tod_data.port_address;
  const std::size_t n = tod_data.uid_count;
  // A list that does not fit in what came, or a trailer that does not match, is not a table of ours.
  if (!tod_data.list_held || !tod_data.trailer_matches) return;

  bool table_full = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t uid = rdm::TodUidAt(datagram, i);
    const auto known = Devices.UidTable.begin() + Devices.DeviceCount;
    if (std::any_of(Devices.UidTable.begin(), known, [uid](const UidEntry& e) { return e.Uid == uid; }))
      continue;
    if (Devices.DeviceCount >= static_cast<std::int32_t>(kUidTableSize)) {
      table_full = true;
      continue;
    }
    // A slot freed by a clear still holds the old device's address and footprint; they are not this
    // device's, and a patch Write would send them to it.
    UidEntry& entry = Devices.UidTable[static_cast<std::size_t>(Devices.DeviceCount)];
    entry = UidEntry{};
    entry.Uid = uid;
    entry.PortAddress = port_address;
    entry.NodeAddress = platform::ParseDottedQuad(from_ip).value_or(0);
    ComboBox_UID->AddItem(rdm::UidItemText(Devices.DeviceCount, entry.Uid, entry.StartSlot, entry.Footprint,
                                           entry.PortAddress));
    ++Devices.DeviceCount;
    if (i < ComboBox_UID->Items().size()) ComboBox_UID->SetItemIndex(static_cast<int>(i));
  }
  Message->Add("Receive from IP" + from_ip + " Universe:" + std::to_string(port_address) +
               " OpTodData:" + std::to_string(n));
  if (table_full) LogOnce("device table full", Tr("Device table full (%1 devices)", kUidTableSize));
}

void TForm1::FormatUidItem(int index) {
  const int selected = ComboBox_UID->ItemIndex();
  if (index >= 0 && static_cast<std::size_t>(index) < ComboBox_UID->Items().size()) {
    const UidEntry& entry = Devices.UidTable[static_cast<std::size_t>(index)];
    ComboBox_UID->SetItem(
        static_cast<std::size_t>(index),
        rdm::UidItemText(index, entry.Uid, entry.StartSlot, entry.Footprint, entry.PortAddress));
  }
  ComboBox_UID->SetItemIndex(selected);
}

// Only the device list and the entries' UIDs go; the other fields of the entries stay as they were.
void TForm1::ClearUidTable() {
  ComboBox_UID->ClearItems();
  for (int i = 0; i < Devices.DeviceCount; ++i) Devices.UidTable[static_cast<std::size_t>(i)].Uid = 0;
  Devices.DeviceCount = 0;
}

}  // namespace lumivane

// RDM inside ArtRdm: the request every sender builds on the entry at RdmTargetIndex, with its checksum
// and its three log lines, and the responses, which fill the device table and the RDM page.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "app/Unit1.h"
#include "artnet/bytes.h"
#include "rdm/art_rdm.h"
#include "rdm/e120_names.h"
#include "rdm/rdm_browser_window.h"
#include "rdm/rdm_message.h"
#include "rdm/rdm_protocol.h"

namespace lumivane {

namespace art_rdm = rdm::art_rdm;
using rdm::CommandClass;
using rdm::Pid;

namespace {

// Any index outside the table becomes 0. Only the table's size is checked, not DeviceCount, so the
// entry found need not belong to a listed device.
std::size_t ClampedIndex(std::int32_t index) {
  return index >= 0 && index < static_cast<std::int32_t>(kUidTableSize) ? static_cast<std::size_t>(index) : 0;
}

// Four upper-case hex digits without a prefix: 0x82 gives "0082". LogRdmOutcome uses it for NACK
// reasons as well.
std::string PidText(std::uint16_t pid) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "%04X", pid);
  return text.data();
}

// What a response says, read once and bounded by the datagram.
struct RdmReply {
  std::uint64_t source = 0;
  bool acknowledged = false;  // ACK, and the datagram holds all the parameter data it announces
  // Only a view, valid while HandleRdmReply runs; a handler must copy what it wants to keep. It
  // stays empty unless `acknowledged` is set.
  std::span<const std::uint8_t> data;
};

using ReplyAction = void (*)(TForm1&, const RdmReply&);

void ShowManufacturer(TForm1& f, const RdmReply& r) { f.Edit_Manu->SetText(rdm::ReplyText(r.data)); }
void ShowModel(TForm1& f, const RdmReply& r) { f.Edit_Model->SetText(rdm::ReplyText(r.data)); }
// The field now holds the device's own label, so it is neither awaited nor counted as typed in any
// more.
void ShowLabel(TForm1& f, const RdmReply& r) {
  f.SetPanelText(*f.Edit_DeviceName, rdm::ReplyText(r.data));
  f.Devices.Panel.AwaitingLabel = false;
  f.Devices.Panel.LabelEntered = false;
}

// The data 02 00 10 gives personality 2 with 16 slots. The number list grows in step with the
// combo box, so an item's position finds its number; adding to one without the other would make
// SetPersonality send the wrong mode.
void AddPersonality(TForm1& f, const RdmReply& r) {
  namespace layout = rdm::personality_description;
  if (r.data.size() < layout::kBytesRead) return;
  const std::uint8_t n = r.data[layout::kPersonality];
  const int slots = bytes::GetBe16(r.data, layout::kSlots);
  f.ComboBox_personality->AddItem(rdm::PersonalityItemText(n, slots));
  f.Devices.PersonalityItemNumbers.push_back(n);
  // DEVICE_INFO may have come before this description, when there was no item to select yet; the
  // selection is made up for here.
  if (n == f.Devices.CurrentPersonality) f.SelectPersonalityItem(n);
}

// Data shorter than the full 19 bytes changes nothing, so the panel never shows a half-read reply,
// and the reads below stay within the data.
void ShowDeviceInfo(TForm1& f, const RdmReply& r) {
  namespace layout = rdm::device_info;
  if (r.data.size() < layout::kBytes) return;
  f.Edit_Category->SetText(
      std::string(rdm::ProductCategoryText(bytes::GetBe16(r.data, layout::kProductCategory))));
  const std::uint16_t footprint = bytes::GetBe16(r.data, layout::kFootprint);
  f.Edit_footprint->SetText(std::to_string(footprint));
  f.Devices.CurrentPersonality = r.data[layout::kCurrentPersonality];
  // Has no effect if that personality's description has not arrived; CurrentPersonality is stored
  // first so that AddPersonality can select the item later.
  if (f.Devices.CurrentPersonality != 0) f.SelectPersonalityItem(f.Devices.CurrentPersonality);
  f.Devices.PersonalityCount = r.data[layout::kPersonalityCount];
  const std::uint16_t address = bytes::GetBe16(r.data, layout::kStartAddress);
  // From the 1-based address to a 0-based slot: 12 becomes 11 and is shown as 12 again. An address
  // of 0 is kept from wrapping round and is shown as 1.
  const std::uint16_t start_slot = address != 0 ? static_cast<std::uint16_t>(address - 1) : 0;
  PanelFieldsState& panel = f.Devices.Panel;
  // A device without a DMX footprint has no start address to show or to send back.
  panel.NoFootprint = footprint == 0 && address == rdm::kNoFootprintStartAddress;
  f.SetPanelText(*f.Edit_address,
                 panel.NoFootprint ? std::string(rdm::kNoStartAddressText) : std::to_string(start_slot + 1));
  // The fields now show what the device reported, so nothing is awaited and earlier entries by the
  // user no longer count as pending.
  panel.AwaitingInfo = false;
  panel.AddressEntered = false;
  panel.PersonalityChosen = false;
}

// The table learns from every device's DEVICE_INFO; the panel only from its own device's.
void StoreDeviceInfo(TForm1& f, const RdmReply& r) {
  namespace layout = rdm::device_info;
  if (r.data.size() < layout::kBytes) return;
  // Only the first DeviceCount entries are searched; what lies beyond them is not part of the
  // current list.
  const auto known = f.Devices.UidTable.begin() + f.Devices.DeviceCount;
  const auto entry =
      std::find_if(f.Devices.UidTable.begin(), known, [&r](const UidEntry& e) { return e.Uid == r.source; });
  if (entry == known) return;
  entry->Footprint = bytes::GetBe16(r.data, layout::kFootprint);
  const std::uint16_t address = bytes::GetBe16(r.data, layout::kStartAddress);
  entry->StartSlot = address != 0 ? static_cast<std::uint16_t>(address - 1) : 0;
  // The list text is rebuilt after both values are stored, since it shows the footprint and the
  // start address.
  f.FormatUidItem(static_cast<int>(entry - f.Devices.UidTable.begin()));
}

// Ties a PID to what its acknowledged GET reply updates. HandleRdmReply runs on_table first, and
// calls on_panel without a null test, so every row needs one.
struct GetResponseRoute {
  Pid pid;
  ReplyAction on_table;  // nullptr: the table keeps nothing of it
  ReplyAction on_panel;  // run only for the device the panel shows
};

// A reply whose PID has no row here still reaches the log but changes neither the table nor the
// panel.
const std::array kGetResponseRoutes{
    GetResponseRoute{Pid::ManufacturerLabel, nullptr, ShowManufacturer},
    GetResponseRoute{Pid::DeviceModelDescription, nullptr, ShowModel},
    GetResponseRoute{Pid::DeviceLabel, nullptr, ShowLabel},
    GetResponseRoute{Pid::DmxPersonalityDescription, nullptr, AddPersonality},
    GetResponseRoute{Pid::DeviceInfo, StoreDeviceInfo, ShowDeviceInfo},
};

}  // namespace

// Packs the request into the shared TxPacket and logs its target. SendRdmPacket must follow before
// anything else writes to that buffer.
void TForm1::BuildRdmHeader(CommandClass command_class, Pid pid, std::span<const std::uint8_t> data) {
  // The clamped index is written back, so the log line and later requests refer to the same entry
  // as this one.
  Devices.RdmTargetIndex = static_cast<std::int32_t>(ClampedIndex(Devices.RdmTargetIndex));
  const UidEntry& e = Devices.UidTable[static_cast<std::size_t>(Devices.RdmTargetIndex)];
  rdm::ArtRdmRequest request;
  request.destination_uid = e.Uid;
  request.command_class = command_class;
  request.pid = static_cast<std::uint16_t>(pid);
  request.data = data;  // at most 32 bytes: the senders cut what they send
  request.transaction = Devices.RdmTransactionNumber++;
  request.port_address = e.PortAddress;
  // Padded to go with SendRdmPacket, which sends the fixed 304 bytes however short the message is.
  rdm::PackArtRdm(request, rdm::ArtRdmLength::Padded, TxPacket);
  // The log counts devices from 1, so index 0 appears as No.1.
  Message->Add("->No." + std::to_string(Devices.RdmTargetIndex + 1) + ":0x" + rdm::UidHex(e.Uid) +
               " Uni:" + std::to_string(e.PortAddress));
}

// Sends whatever TxPacket holds to the address chosen in ComboBoxSend, not to one taken from the
// device's table entry.
void TForm1::SendRdmPacket() {
  const std::string& destination = ComboBoxSend->Text();
  SendTxPacket(destination, art_rdm::kBytes);
  Message->Add("Send To IP:" + destination);
}

// The order gives the three log lines their sequence: target, destination, then the command
// itself.
void TForm1::SendRdmRequest(CommandClass command_class, Pid pid, std::span<const std::uint8_t> data,
                            const std::string& log_line) {
  BuildRdmHeader(command_class, pid, data);
  SendRdmPacket();
  Message->Add(log_line);
}

void TForm1::GetDeviceInfo() {
  SendRdmRequest(CommandClass::Get, Pid::DeviceInfo, {}, "Send Command:->GET:E120_DEVICE_INFO");
}

void TForm1::GetDeviceLabel() {
  SendRdmRequest(CommandClass::Get, Pid::DeviceLabel, {}, "Send Command:->GET:E120_DEVICE_LABEL");
}

void TForm1::GetManufacturerLabel() {
  SendRdmRequest(CommandClass::Get, Pid::ManufacturerLabel, {}, "Send Command:->GET:E120_MANUFACTURER_LABEL");
}

void TForm1::GetModelDescription() {
  SendRdmRequest(CommandClass::Get, Pid::DeviceModelDescription, {},
                 "Send Command:->GET:E120_DEVICE_MODEL_DESCRIPTION");
}

void TForm1::GetPersonalityDescription(std::uint8_t personality) {
  const std::array<std::uint8_t, 1> data{personality};
  SendRdmRequest(CommandClass::Get, Pid::DmxPersonalityDescription, data,
                 "Send Command:->GET:E120_Personality_DESCRIPTION");
}

void TForm1::SetStartAddress(int address) {
  // The limited value is both sent and logged, so the log shows what went out: 600 goes out as
  // 512, the bytes 02 00, high byte first.
  const std::uint16_t sent = rdm::SendableStartAddress(address);
  const std::array<std::uint8_t, 2> data{static_cast<std::uint8_t>(sent >> 8),
                                         static_cast<std::uint8_t>(sent & 0xFF)};
  SendRdmRequest(CommandClass::Set, Pid::DmxStartAddress, data,
                 "Send Command:->SET:E120_DMX_START_ADDRESS " + std::to_string(sent));
}

void TForm1::SetIdentify(std::uint8_t value) {
  // Clamped the same way as in BuildRdmHeader, so the flag is set on the very entry the request
  // goes to. It records what was asked, before any reply.
  UidEntry& entry = Devices.UidTable[ClampedIndex(Devices.RdmTargetIndex)];
  entry.IdentifyFlag = value;
  const std::array<std::uint8_t, 1> data{value};
  SendRdmRequest(CommandClass::Set, Pid::IdentifyDevice, data,
                 "Send Command:->SET:E120_IDENTIFY_DEVICE" + std::to_string(entry.IdentifyFlag));
}

// Items stand in the order their descriptions arrived, so the position is looked up in
// PersonalityItemNumbers: if 2 came before 1, the first item sends 2. Without a valid selection, 0
// is sent.
void TForm1::SetPersonality() {
  const int selected = ComboBox_personality->ItemIndex();
  const auto& numbers = Devices.PersonalityItemNumbers;
  const std::uint8_t personality = selected >= 0 && static_cast<std::size_t>(selected) < numbers.size()
                                       ? numbers[static_cast<std::size_t>(selected)]
                                       : 0;
  const std::array<std::uint8_t, 1> data{personality};
  SendRdmRequest(CommandClass::Set, Pid::DmxPersonality, data, "Send Command:->SET:E120_DMX_PERSONALITY");
}

void TForm1::SetDeviceLabel() {
  // Owns the bytes that `data` points at, so it has to stay in scope until the request has been
  // packed.
  const std::string label = rdm::DeviceLabelBytes(Edit_DeviceName->Text());
  const auto data = std::span(reinterpret_cast<const std::uint8_t*>(label.data()), label.size());
  SendRdmRequest(CommandClass::Set, Pid::DeviceLabel, data, "Send Command:->SET:E120_DEVICE_LABEL");
}

// Selects the first item carrying this number and leaves the selection alone if there is none. The
// second test keeps the position within the combo box should its items be fewer than the numbers.
void TForm1::SelectPersonalityItem(std::uint8_t personality) {
  const auto& numbers = Devices.PersonalityItemNumbers;
  const auto found = std::find(numbers.begin(), numbers.end(), personality);
  if (found != numbers.end() &&
      static_cast<std::size_t>(found - numbers.begin()) < ComboBox_personality->Items().size()) {
    ComboBox_personality->SetItemIndex(static_cast<int>(found - numbers.begin()));
  }
}

// The device the panel shows: the one selected in the list, or the last request's target when the
// selection is missing or past DeviceCount.
int TForm1::PanelDeviceIndex() const {
  const int selected = ComboBox_UID->ItemIndex();
  if (selected >= 0 && selected < Devices.DeviceCount) return selected;
  return static_cast<int>(ClampedIndex(Devices.RdmTargetIndex));
}

void TForm1::HandleRdmReply(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  // The browser's requests are answered here too: it takes its own, and the log below shows them all.
  if (RdmBrowser != nullptr) RdmBrowser->Receive(datagram);
  const rdm::ArtRdmReply parsed = rdm::ParseArtRdm(datagram);
  const auto command_class = static_cast<CommandClass>(parsed.command_class);
  const std::uint16_t pid = parsed.pid;
  // Requests and other command classes are dropped without a log line.
  if (command_class != CommandClass::SetResponse && command_class != CommandClass::GetResponse) return;
  // A message that does not add up (or ends before its checksum) may carry anything: none of it is used.
  if (!parsed.checksum_valid) {
    Message->Add(Tr("RDM answer from UID:0x%1 dropped: checksum error", rdm::UidHex(parsed.source_uid)));
    return;
  }
  // A SET response is only logged; the table and the panel keep their values until a GET reply
  // brings new ones.
  if (command_class == CommandClass::SetResponse) {
    Message->Add("Receive from IP" + from_ip + " RDM_SET_COMMAND_RESPONSE PID:0x" + PidText(pid));
    LogRdmOutcome(parsed);
    return;
  }

  RdmReply reply;
  reply.source = parsed.source_uid;
  // NACK and ACK_TIMER carry a reason or a delay where the data would be: they only get their log line.
  reply.acknowledged =
      parsed.response_type == static_cast<std::uint8_t>(rdm::ResponseType::Ack) && parsed.data_held;
  if (reply.acknowledged) reply.data = parsed.data;
  const auto route =
      std::find_if(kGetResponseRoutes.begin(), kGetResponseRoutes.end(),
                   [pid](const GetResponseRoute& r) { return static_cast<std::uint16_t>(r.pid) == pid; });
  // Runs for every GET response with a valid checksum, a NACK or an unlisted PID included, and
  // before the handlers change the panel's state.
  NotePanelAnswer(static_cast<Pid>(pid), reply.source);
  if (reply.acknowledged && route != kGetResponseRoutes.end()) {
    if (route->on_table != nullptr) route->on_table(*this, reply);
    const UidEntry& shown = Devices.UidTable[static_cast<std::size_t>(PanelDeviceIndex())];
    // Replies from other devices may have updated the table above but must not overwrite the
    // fields of the one being shown.
    if (reply.source == shown.Uid) route->on_panel(*this, reply);
  }
  Message->Add("Receive from IP" + from_ip + " RDM_GET_COMMAND_RESPONSE PID:0x" + PidText(pid));
  LogRdmOutcome(parsed);
}

// Adds a second log line for anything but a plain ACK. The cases all return, so only a response
// type outside the four reaches the lines after the switch, which log its number in hex.
void TForm1::LogRdmOutcome(const rdm::ArtRdmReply& reply) {
  const std::string pid = PidText(reply.pid);
  switch (static_cast<rdm::ResponseType>(reply.response_type)) {
    case rdm::ResponseType::Ack:
      return;
    case rdm::ResponseType::AckTimer:
      Message->Add(Tr("ACK_TIMER PID:0x%1", pid));
      return;
    case rdm::ResponseType::AckOverflow:
      Message->Add(Tr("ACK_OVERFLOW PID:0x%1", pid));
      return;
    case rdm::ResponseType::NackReason: {
      // The reason is the two bytes of parameter data; a NACK without them names none.
      if (reply.data.size() < 2) {
        Message->Add(Tr("NACK PID:0x%1", pid));
        return;
      }
      const std::uint16_t reason = bytes::GetBe16(reply.data, 0);
      // A reason without a known name is logged by its number alone.
      const std::string_view name = rdm::NackReasonName(reason);
      Message->Add(name.empty() ? Tr("NACK PID:0x%1 reason:0x%2", pid, PidText(reason))
                                : Tr("NACK PID:0x%1 reason:0x%2 (%3)", pid, PidText(reason), name));
      return;
    }
  }
  std::array<char, 4> type{};
  std::snprintf(type.data(), type.size(), "%02X", reply.response_type);
  Message->Add(Tr("response type 0x%1", std::string_view(type.data())));
}

}  // namespace lumivane

// The RDM page: choosing a device, Read, Write and Identify on it, the start-address entry, and the
// tick's DEVICE_INFO passes and identify sweeps.
#include <chrono>
#include <string>

#include "app/Unit1.h"
#include "app/digit_edit.h"
#include "artnet/port_address.h"
#include "platform/shown_text.h"
#include "rdm/Unit2.h"
#include "rdm/rdm_message.h"
#include "rdm/rdm_protocol.h"

namespace lumivane {

namespace {

constexpr double kBetweenRequestsMs = 50.0;
// How long after Read's last request a device that has not answered DEVICE_INFO is called silent.
constexpr auto kReadAnswerTimeout = std::chrono::milliseconds(500);
constexpr const char* kIdentifyOffCaption = "识别Identify";
constexpr const char* kIdentifyOnCaption = "取消识别";
constexpr DigitRange kStartAddressRange{rdm::kLowestStartAddress, rdm::kHighestStartAddress};

}  // namespace

void TForm1::WireRdmHandlers() {
  SpeedButton2->OnClick = [this] { DiscoverDevices(); };
  ComboBox_UID->OnChange = [this] { ComboBox_UIDChange(); };
  ButtonRdmDetails->OnClick = [this] { ButtonRdmDetailsClick(); };
  SpeedButton8->OnClick = [this] { SpeedButton8Click(); };
  SpeedButton9->OnClick = [this] { SpeedButton9Click(); };
  BitBtn_Identify->OnClick = [this] { BitBtn_IdentifyClick(); };
  Edit_address->OnChange = [this] { Edit_addressChange(); };
  Edit_address->OnKeyPress = [this](char32_t& key) { Edit_addressKeyPress(key); };
  Edit_address->OnClick = [this] { Edit_addressClick(); };
  UpDown3->OnClick = [this](vcl::TUDBtnType button) { UpDown3Click(button); };
  // Only the user's own choices and entries: the program's fill runs with Devices.Panel.Filling set.
  ComboBox_personality->OnChange = [this] { Devices.Panel.PersonalityChosen = true; };
  Edit_DeviceName->OnChange = [this] {
    if (!Devices.Panel.Filling) Devices.Panel.LabelEntered = true;
  };
}

void TForm1::SetPanelText(vcl::TEdit& edit, const std::string& text) {
  // The change handlers return at once while Filling is set, so nothing can leave it set.
  Devices.Panel.Filling = true;
  edit.SetText(text);
  Devices.Panel.Filling = false;
}

void TForm1::NotePanelAnswer(rdm::Pid pid, std::uint64_t source) {
  PanelFieldsState& panel = Devices.Panel;
  if (source != panel.ReadUid) return;
  if (pid == rdm::Pid::DeviceInfo) {
    panel.InfoAnswered = true;
    panel.NoAnswerDue.reset();
  }
  // A device that refuses DEVICE_LABEL has answered too: it has no label to show.
  if (pid == rdm::Pid::DeviceLabel) panel.AwaitingLabel = false;
}

void TForm1::ReportUnansweredRead() {
  PanelFieldsState& panel = Devices.Panel;
  if (!panel.NoAnswerDue || services_.clock.Now() < *panel.NoAnswerDue) return;
  panel.NoAnswerDue.reset();
  Message->Add(Tr("No answer from UID:0x%1", rdm::UidHex(panel.ReadUid)));
}

void TForm1::AddressPanelDevice() {
  // The tick's passes and the patch window move RdmTargetIndex; the panel works on the device shown.
  const int selected = ComboBox_UID->ItemIndex();
  if (selected >= 0 && selected < Devices.DeviceCount) Devices.RdmTargetIndex = selected;
}

void TForm1::ComboBox_UIDChange() {
  Devices.RdmTargetIndex = ComboBox_UID->ItemIndex();
  SpeedButton8Click();
}

void TForm1::SpeedButton8Click() {
  const BusySequence busy(*this);
  AddressPanelDevice();
  // The fields wait for this device's answers: a silent device must not keep showing the previous one's.
  PanelFieldsState& panel = Devices.Panel;
  panel = {};
  panel.ReadUid = Devices.UidTable[static_cast<std::size_t>(PanelDeviceIndex())].Uid;
  for (vcl::TEdit* field :
       {Edit_DeviceName, Edit_Model, Edit_Manu, Edit_Category, Edit_footprint, Edit_address})
    SetPanelText(*field, "");
  panel.AwaitingInfo = true;
  panel.AwaitingLabel = true;
  GetDeviceInfo();
  WaitMs(kBetweenRequestsMs);
  GetDeviceLabel();
  WaitMs(kBetweenRequestsMs);
  GetManufacturerLabel();
  WaitMs(kBetweenRequestsMs);
  GetModelDescription();
  std::chrono::nanoseconds last_request = services_.clock.Now();
  WaitMs(kBetweenRequestsMs);
  // The DEVICE_INFO answered by now tells how many personalities this device has.
  if (services_.handle_received_datagrams) services_.handle_received_datagrams();
  ComboBox_personality->ClearItems();
  Devices.PersonalityItemNumbers.clear();
  for (int n = 1; n <= Devices.PersonalityCount; ++n) {
    GetPersonalityDescription(static_cast<std::uint8_t>(n));
    last_request = services_.clock.Now();
    WaitMs(kBetweenRequestsMs);
  }
  if (!panel.InfoAnswered) panel.NoAnswerDue = last_request + kReadAnswerTimeout;
}

void TForm1::SpeedButton9Click() {
  const BusySequence busy(*this);
  AddressPanelDevice();
  const PanelFieldsState& panel = Devices.Panel;
  // Fields that Read blanked and nothing filled since would set the device to nothing.
  if ((panel.AwaitingInfo && !panel.AddressEntered) || (panel.AwaitingLabel && !panel.LabelEntered)) {
    Message->Add(
        Tr("Write not sent: UID:0x%1 has not answered Read; read it again or enter its start address "
           "and label",
           rdm::UidHex(panel.ReadUid)));
    return;
  }
  // A device without a footprint refuses both: they go only when the user asks for them.
  const bool send_address = !panel.NoFootprint || panel.AddressEntered;
  const bool send_personality = (!panel.NoFootprint && !panel.AwaitingInfo) || panel.PersonalityChosen;
  // Refused before anything goes out: a start address the device cannot take is never sent, and the
  // other values of this Write wait with it.
  const std::optional<int> address = rdm::StartAddressEntry(Edit_address->Text());
  if (send_address && !address) {
    Message->Add(Tr("Write not sent: the start address \"%1\" is not within 1..512",
                    platform::ControlCharactersReplaced(Edit_address->Text())));
    return;
  }
  if (send_address) {
    SetStartAddress(*address);
    WaitMs(kBetweenRequestsMs);
  }
  if (send_personality) {
    SetPersonality();
    WaitMs(kBetweenRequestsMs);
  }
  SetDeviceLabel();
  WaitMs(kBetweenRequestsMs);
  GetDeviceInfo();
}

void TForm1::BitBtn_IdentifyClick() {
  AddressPanelDevice();
  // The caption in the language shown keeps the state: "识别Identify"/"取消识别", "Identify"/"Cancel
  // Identify".
  if (BitBtn_Identify->Caption() == Tr(kIdentifyOffCaption)) {
    BitBtn_Identify->SetCaption(Tr(kIdentifyOnCaption));
    SetIdentify(1);
  } else {
    BitBtn_Identify->SetCaption(Tr(kIdentifyOffCaption));
    SetIdentify(0);
  }
}

void TForm1::Edit_addressChange() {
  const std::string& text = Edit_address->Text();
  if (!Devices.Panel.Filling) Devices.Panel.AddressEntered = true;
  if (text == rdm::kNoStartAddressText) return;
  // Read empties the field until the device's answer fills it.
  if (Devices.Panel.Filling && text.empty()) return;
  KeepEditInRange(*Edit_address, kStartAddressRange);
}

void TForm1::Edit_addressKeyPress(char32_t& key) { FilterDigitKey(key); }

void TForm1::Edit_addressClick() { Edit_address->SelectAll(); }

void TForm1::UpDown3Click(vcl::TUDBtnType button) {
  // From "-" (a device without a footprint) the arrows start at the first address.
  if (Edit_address->Text() == rdm::kNoStartAddressText) {
    StepEditFrom(0, *Edit_address, *UpDown3, button, kStartAddressRange);
  } else {
    StepEdit(*Edit_address, *UpDown3, button, kStartAddressRange);
  }
}

void TForm1::RunRdmTick() {
  const auto n = static_cast<std::uint32_t>(ComboBox_UID->Items().size());
  if (Devices.DeviceInfoPasses != 0) {
    if (Devices.InfoPollIndex < n) {
      Devices.RdmTargetIndex = static_cast<std::int32_t>(Devices.InfoPollIndex);
      GetDeviceInfo();
      ++Devices.InfoPollIndex;
    } else {
      Devices.InfoPollIndex = 0;
      --Devices.DeviceInfoPasses;
    }
    return;
  }
  Devices.InfoPollIndex = 0;
  if (Devices.IdentifyPasses == 0) {
    Devices.IdentifySweepIndex = 0;
    return;
  }
  if (Devices.IdentifySweepIndex < n) {
    Devices.RdmTargetIndex = static_cast<std::int32_t>(Devices.IdentifySweepIndex);
    const int chosen = Form2 != nullptr ? Form2->ListView1->ItemIndex() : -1;
    SetIdentify(chosen >= 0 && static_cast<std::uint32_t>(chosen) == Devices.IdentifySweepIndex ? 1 : 0);
    ++Devices.IdentifySweepIndex;
  } else {
    Devices.IdentifySweepIndex = 0;
    --Devices.IdentifyPasses;
  }
}

}  // namespace lumivane

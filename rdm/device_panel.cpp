// The RDM page: choosing a device, Read, Write and Identify on it, the start-address entry, and the
// tick's DEVICE_INFO passes and identify sweeps.
#include <algorithm>
#include <string>

#include "app/Unit1.h"
#include "artnet/port_address.h"
#include "platform/shown_text.h"
#include "rdm/Unit2.h"
#include "rdm/rdm_message.h"
#include "rdm/rdm_protocol.h"
#include "rdm/rdm_texts.h"

namespace lumivane {

namespace {

constexpr double kBetweenRequestsMs = 50.0;
constexpr const char* kIdentifyOffCaption = "识别Identify";
constexpr const char* kIdentifyOnCaption = "取消识别";

}  // namespace

void TForm1::WireRdmHandlers() {
  SpeedButton2->OnClick = [this] { DiscoverDevices(); };
  ComboBox_UID->OnChange = [this] { ComboBox_UIDChange(); };
  SpeedButton8->OnClick = [this] { SpeedButton8Click(); };
  SpeedButton9->OnClick = [this] { SpeedButton9Click(); };
  BitBtn_Identify->OnClick = [this] { BitBtn_IdentifyClick(); };
  Edit_address->OnChange = [this] { Edit_addressChange(); };
  Edit_address->OnKeyPress = [this](char32_t& key) { Edit_addressKeyPress(key); };
  Edit_address->OnClick = [this] { Edit_addressClick(); };
  UpDown3->OnClick = [this](vcl::TUDBtnType button) { UpDown3Click(button); };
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
  AddressPanelDevice();
  GetDeviceInfo();
  WaitMs(kBetweenRequestsMs);
  GetDeviceLabel();
  WaitMs(kBetweenRequestsMs);
  GetManufacturerLabel();
  WaitMs(kBetweenRequestsMs);
  GetModelDescription();
  WaitMs(kBetweenRequestsMs);
  // The DEVICE_INFO answered by now tells how many personalities this device has.
  if (services_.handle_received_datagrams) services_.handle_received_datagrams();
  ComboBox_personality->ClearItems();
  Devices.PersonalityItemNumbers.clear();
  for (int n = 1; n <= Devices.PersonalityCount; ++n) {
    GetPersonalityDescription(static_cast<std::uint8_t>(n));
    WaitMs(kBetweenRequestsMs);
  }
}

void TForm1::SpeedButton9Click() {
  AddressPanelDevice();
  // Refused before anything goes out: a start address the device cannot take is never sent, and the
  // other values of this Write wait with it.
  const std::optional<int> address = rdm::StartAddressEntry(Edit_address->Text());
  if (!address) {
    Message->Add(rdm_texts::WriteAddressRefused(platform::ControlCharactersReplaced(Edit_address->Text())));
    return;
  }
  SetStartAddress(*address);
  WaitMs(kBetweenRequestsMs);
  SetPersonality();
  WaitMs(kBetweenRequestsMs);
  SetDeviceLabel();
  WaitMs(kBetweenRequestsMs);
  GetDeviceInfo();
}

void TForm1::BitBtn_IdentifyClick() {
  AddressPanelDevice();
  if (BitBtn_Identify->Caption() == kIdentifyOffCaption) {
    BitBtn_Identify->SetCaption(kIdentifyOnCaption);
    SetIdentify(1);
  } else {
    BitBtn_Identify->SetCaption(kIdentifyOffCaption);
    SetIdentify(0);
  }
}

void TForm1::Edit_addressChange() {
  const std::int32_t v = UniverseTextValue(Edit_address->Text());
  if (v < rdm::kLowestStartAddress) {
    Edit_address->SetText(std::to_string(rdm::kLowestStartAddress));
  } else if (v > rdm::kHighestStartAddress) {
    Edit_address->SetText(std::to_string(rdm::kHighestStartAddress));
  }
}

void TForm1::Edit_addressKeyPress(char32_t& key) {
  if (!IsUniverseEditKey(key)) key = 0;
}

void TForm1::Edit_addressClick() { Edit_address->SelectAll(); }

void TForm1::UpDown3Click(vcl::TUDBtnType button) {
  const std::int64_t v = UniverseTextValue(Edit_address->Text());
  const std::int64_t stepped = button == vcl::TUDBtnType::btNext ? v + 1 : v - 1;
  const int bounded = static_cast<int>(
      std::clamp<std::int64_t>(stepped, rdm::kLowestStartAddress, rdm::kHighestStartAddress));
  Edit_address->SetText(std::to_string(bounded));
  UpDown3->SetPosition(bounded);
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

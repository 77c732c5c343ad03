#include "rdm/rdm_browser_window.h"

#include "app/Unit1.h"
#include "app/form_builder.h"
#include "rdm/uid_text.h"

namespace lumivane {

using namespace form;
using vcl::akBottom;
using vcl::akLeft;
using vcl::akRight;
using vcl::akTop;

TFormRdmInfo::TFormRdmInfo(TForm1& main_window)
    : vcl::TForm(main_window.Application(), "FormRdmInfo"),
      main_(main_window),
      requester_(main_window.Services().udp, main_window.Services().clock),
      reader_(requester_, [this] { ShowDetails(); }) {
  CreateControls();
  ButtonRefreshSensors->OnClick = [this] { ButtonRefreshSensorsClick(); };
  ButtonReadAgain->OnClick = [this] { ButtonReadAgainClick(); };
  SetVisible(false);
  ApplyLanguage();
}

void TFormRdmInfo::CreateControls() {
  SetBounds(0, 0, 760, 640);
  SetColor(kWindowColor);
  SetFont(FontOf(vcl::clWhite));
  Constraints = {.MinWidth = 520, .MinHeight = 320};
  LabelDevice = FieldLabel(*this, this, "LabelDevice", {8, 6, 744, 24}, "", vcl::clAqua);
  LabelDevice->SetAnchors(akLeft | akTop | akRight);
  MemoInfo = Make<vcl::TMemo>(*this, this, "MemoInfo", {8, 34, 744, 548});
  MemoInfo->SetAnchors(akLeft | akTop | akRight | akBottom);
  MemoInfo->ReadOnly = true;
  MemoInfo->VerticalScrollBar = true;
  MemoInfo->FollowLastLine = false;
  MemoInfo->SetColor(vcl::clWindowFrame);
  MemoInfo->SetFont(FontOf(vcl::clLime));
  ButtonRefreshSensors = Button(*this, this, "ButtonRefreshSensors", {8, 592, 200, 36}, "Refresh sensors");
  ButtonReadAgain = Button(*this, this, "ButtonReadAgain", {216, 592, 200, 36}, "Read again");
  ButtonRefreshSensors->SetAnchors(akLeft | akBottom);
  ButtonReadAgain->SetAnchors(akLeft | akBottom);
}

void TFormRdmInfo::ApplyLanguage() {
  SetCaption(main_.Tr("RDM device details"));
  ButtonRefreshSensors->SetCaption(main_.Tr("Refresh sensors"));
  ButtonReadAgain->SetCaption(main_.Tr("Read again"));
  ShowDetails();
}

void TFormRdmInfo::ShowDevice(std::uint64_t uid, rdm::RdmRoute route) {
  reader_.Read(uid, route);
  ShowDetails();
  main_.CenterOnScreen(*this);
  ShowWindow();
}

void TFormRdmInfo::Tick() { requester_.Step(); }

void TFormRdmInfo::Receive(std::span<const std::uint8_t> datagram) { requester_.Receive(datagram); }

void TFormRdmInfo::ButtonRefreshSensorsClick() {
  reader_.RefreshSensors();
  ShowDetails();
}

void TFormRdmInfo::ButtonReadAgainClick() {
  const rdm::DeviceDetails& d = reader_.Details();
  if (d.uid == 0) return;
  reader_.Read(d.uid, d.route);
  ShowDetails();
}

void TFormRdmInfo::ShowDetails() {
  const rdm::DeviceDetails& d = reader_.Details();
  if (d.uid == 0) return;
  LabelDevice->SetCaption(rdm::UidText(d.uid));
  MemoInfo->Clear();
  for (const std::string& line : rdm::DeviceDetailsLines(d, main_.Texts)) MemoInfo->Add(line);
}

}  // namespace lumivane

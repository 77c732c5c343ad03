/*
 * Shows one device's details and refreshes the text as replies arrive. Tick and Receive feed the
 * requester, the reader collects what comes back, and its callback runs ShowDetails. The main
 * window has to keep calling both, since nothing here waits or polls by itself.
 */
#include "rdm/rdm_browser_window.h"

#include "app/Unit1.h"
#include "app/form_builder.h"
#include "rdm/uid_text.h"

namespace lumivane {

using namespace form;
using vcl::akBottom;
using vcl::akLeft;

TFormRdmInfo::TFormRdmInfo(TForm1& main_window)
    : vcl::TForm(main_window.Application(), "FormRdmInfo"),
      main_(main_window),
      requester_(main_window.Services().udp, main_window.Services().clock),
      reader_(requester_, [this] { ShowDetails(); }) {
  // Comes before the handlers and ApplyLanguage, which use the control pointers it sets.
  CreateControls();
  ButtonRefreshSensors->OnClick = [this] { ButtonRefreshSensorsClick(); };
  ButtonReadAgain->OnClick = [this] { ButtonReadAgainClick(); };
  SetVisible(false);
  ApplyLanguage();
}

void TFormRdmInfo::CreateControls() {
  const DetailsFrame frame = MakeDetailsFrame(*this, "LabelDevice", "MemoInfo", 548, 520);
  LabelDevice = frame.title;
  MemoInfo = frame.text;
  ButtonRefreshSensors = Button(*this, this, "ButtonRefreshSensors", {8, 592, 200, 36}, "Refresh sensors");
  ButtonReadAgain = Button(*this, this, "ButtonReadAgain", {216, 592, 200, 36}, "Read again");
  ButtonRefreshSensors->SetAnchors(akLeft | akBottom);
  ButtonReadAgain->SetAnchors(akLeft | akBottom);
}

void TFormRdmInfo::ApplyLanguage() {
  SetCaption(main_.Tr("RDM device details"));
  ButtonRefreshSensors->SetCaption(main_.Tr("Refresh sensors"));
  ButtonReadAgain->SetCaption(main_.Tr("Read again"));
  // The lines are built from translated texts, so a language change has to rebuild them too.
  ShowDetails();
}

void TFormRdmInfo::ShowDevice(std::uint64_t uid, rdm::RdmRoute route) {
  reader_.Read(uid, route);
  // Redraws at once, so the window does not come up with the text of the device shown before.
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
  // A uid of 0 means no device has been chosen yet, so there is nothing to repeat.
  if (d.uid == 0) return;
  reader_.Read(d.uid, d.route);
  ShowDetails();
}

// Rebuilds the whole memo on each call, which lets every caller use it whatever part of the
// details changed.
void TFormRdmInfo::ShowDetails() {
  const rdm::DeviceDetails& d = reader_.Details();
  if (d.uid == 0) return;
  LabelDevice->SetCaption(rdm::UidText(d.uid));
  MemoInfo->Clear();
  for (const std::string& line : rdm::DeviceDetailsLines(d, main_.Texts)) MemoInfo->Add(line);
}

}  // namespace lumivane

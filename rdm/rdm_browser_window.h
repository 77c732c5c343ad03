// The RDM parameter browser: what the request layer reads of the device chosen on the RDM page
// (supported parameters, software version, sensors with their values, status messages, hours), shown as
// the answers come; the window's tick drives the requests, so the windows never wait for a device.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rdm/device_details.h"
#include "rdm/rdm_requester.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace lumivane {

class TForm1;

class TFormRdmInfo : public vcl::TForm {
 public:
  explicit TFormRdmInfo(TForm1& main_window);

  // ---- controls ----
  vcl::TLabel* LabelDevice = nullptr;
  vcl::TMemo* MemoInfo = nullptr;
  vcl::TSpeedButton* ButtonRefreshSensors = nullptr;
  vcl::TSpeedButton* ButtonReadAgain = nullptr;

  // Shows the window and asks everything of this device.
  void ShowDevice(std::uint64_t uid, rdm::RdmRoute route);
  // The main window's tick: repeats and queued requests that are due go out.
  void Tick();
  // Every ArtRdm datagram the main window receives.
  void Receive(std::span<const std::uint8_t> datagram);
  void ButtonRefreshSensorsClick();
  void ButtonReadAgainClick();
  void ApplyLanguage();

  const rdm::DeviceDetails& Details() const { return reader_.Details(); }

 private:
  void CreateControls();
  void ShowDetails();

  TForm1& main_;
  rdm::RdmRequester requester_;
  rdm::DeviceDetailsReader reader_;  // after the requester, whose calls call back into it
};

}  // namespace lumivane

// The "IAP" page's state: the network upgrade's state machine, its start marker and NetworkImage.
//
// Errors, the one rule of firmware/: a send or port operation that fails throws, and nothing catches it but
// the job's step on the tick (NetIapStep, SerialStep), which writes one line saying what was not sent and
// why and ends the job. So no step is left half done and no failure of a job reaches the error box.
// Opening the serial port is not a step of a running job: its failure is the line "打开失败".
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "firmware/firmware_image.h"
#include "firmware/iap_marker.h"

namespace lumivane {

namespace net_iap {
inline constexpr std::uint8_t kMarkerBurst = 0;
inline constexpr std::uint8_t kSendHeader = 1;
inline constexpr std::uint8_t kSendBlocks = 2;
inline constexpr std::uint8_t kFinish = 3;
inline constexpr std::uint8_t kIdle = 4;  // the tick leaves the page alone
// A burst ends once the count before the send is above this: 22 markers.
inline constexpr std::uint32_t kLastMarkerCount = 20;
inline constexpr std::size_t kMarkerBytes = 25;
inline constexpr std::size_t kBlockBytes = 512;
// The vendor upgrade packets are laid out as ArtDmx (artnet::dmx), their payload where the levels are.
}  // namespace net_iap

inline std::array<std::uint8_t, net_iap::kMarkerBytes> InitialIapStartMarker() {
  std::array<std::uint8_t, net_iap::kMarkerBytes> marker{};
  std::copy_n(kIapStartMarkerText.begin(), std::min(marker.size(), kIapStartMarkerText.size()),
              marker.begin());
  return marker;
}

struct NetworkUpgradeState {
  // Not idle at start: showing the page the first time runs the marker burst.
  std::uint8_t NetIapState = net_iap::kMarkerBurst;
  std::uint32_t NetIapBusy = 0;  // 1 while a transfer started by SpeedButton19 runs
  std::uint32_t IapMarkerCount = 0;
  std::uint32_t NetIapOffset = 0;
  std::array<std::uint8_t, net_iap::kMarkerBytes> IapStartMarker = InitialIapStartMarker();
  firmware::FirmwareImage NetworkImage;
  // Why the file chosen last was refused (a HEX file that failed its check), for the start button to say
  // after "Fail to Open File!!!"; empty when it was not.
  std::string ImageRefusal;
};

}  // namespace lumivane

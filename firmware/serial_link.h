// The "USART" page's state: the serial job, the port it works on, the command frame and SerialImage.
// Errors follow the one rule of firmware/, written in firmware/network_upgrade.h: a failing port operation
// throws, and only SerialStep catches it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "firmware/firmware_image.h"
#include "firmware/serial_frame.h"

namespace lumivane {

namespace serial_job {
inline constexpr std::uint8_t kIdle = 0;
inline constexpr std::uint8_t kOpenForUpgrade = 1;
inline constexpr std::uint8_t kCommandExchange = 2;
inline constexpr std::uint8_t kStartMarker = 3;
inline constexpr std::uint8_t kHeader = 4;
inline constexpr std::uint8_t kBlocks = 5;
inline constexpr std::uint8_t kFinish = 6;
// A reconnect line comes once the marker ticks before the send are above this: every 32 ticks.
inline constexpr std::uint32_t kMarkerTicksPerLine = 30;
}  // namespace serial_job

struct SerialLinkState {
  std::uint8_t SerialJob = serial_job::kIdle;
  std::uint8_t SerialCommand = 0;  // a firmware::SerialCommandKind
  // The port as the list names it ("ttyUSB0", or a path given on the command line).
  std::string SerialPortName;
  std::uint32_t SerialMarkerTicks = 0;
  std::uint32_t RepowerCount = 0;
  std::uint32_t SerialOffset = 0;
  bool NinthBitLostSaid = false;  // the job's port is a pseudo-terminal, and the log has said so
  std::array<std::uint8_t, firmware::serial_frame::kBytes> SerialFrame{};
  firmware::FirmwareImage SerialImage;
};

}  // namespace lumivane

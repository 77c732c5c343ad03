// The device at the other end of the serial link, as a byte stream: the settings frame it answers and
// its boot loader (marker, header, 256-byte blocks of a scrambled image). No line speed or parity is
// seen here: the runner feeds the bytes as they come.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nodesim/boot_loader.h"

namespace nodesim {

namespace settings_frame {
inline constexpr std::size_t kSize = 46;
inline constexpr std::size_t kStartCode = 0;
inline constexpr std::size_t kSubStartCode = 1;
inline constexpr std::size_t kMessageLength = 2;
inline constexpr std::size_t kDestination = 3;
inline constexpr std::size_t kSource = 9;
inline constexpr std::size_t kTransaction = 15;
inline constexpr std::size_t kPortOrResponse = 16;
inline constexpr std::size_t kCommandClass = 20;
inline constexpr std::size_t kPid = 21;
inline constexpr std::size_t kDataLength = 23;
inline constexpr std::size_t kIp = 24;
inline constexpr std::size_t kMask = 28;
inline constexpr std::size_t kGateway = 32;
inline constexpr std::size_t kUniverse = 36;
inline constexpr std::size_t kAddressMode = 38;
inline constexpr std::size_t kFactory = 39;
inline constexpr std::size_t kVersion = 40;
inline constexpr std::size_t kChecksum = 44;
inline constexpr std::uint8_t kRdmStartCode = 0xCC;
inline constexpr std::uint8_t kMessageSubStartCode = 0x01;
inline constexpr std::uint8_t kLength = 44;
inline constexpr std::uint16_t kSettingsPid = 0x8685;
inline constexpr std::uint8_t kGet = 0x20;
inline constexpr std::uint8_t kSet = 0x30;
inline constexpr std::uint8_t kGetResponse = 0x21;
inline constexpr std::uint8_t kSetResponse = 0x31;
inline constexpr std::uint8_t kFactoryFlag = 0xFF;
inline constexpr std::uint8_t kBreakByte = 0x00;  // what the line's break reads as, ahead of a reply
}  // namespace settings_frame

inline constexpr std::size_t kSerialBlockSize = 256;

struct DeviceSettings {
  std::array<std::uint8_t, 4> ip{2, 168, 1, 168};
  std::array<std::uint8_t, 4> mask{255, 0, 0, 0};
  std::array<std::uint8_t, 4> gateway{2, 0, 0, 1};
  std::uint16_t universe = 0;
  std::uint8_t address_mode = 0;
  bool operator==(const DeviceSettings&) const = default;
};

struct SerialReaction {
  std::vector<std::uint8_t> reply;  // bytes to send back, empty for none
  std::vector<std::string> lines;
};

class SerialDevice {
 public:
  SerialDevice(const DeviceSettings& defaults, std::array<std::uint8_t, 4> version);

  SerialReaction Feed(std::span<const std::uint8_t> bytes);
  // The line has been quiet for a while: an image left part-way is reported and dropped.
  SerialReaction Quiet();

  const DeviceSettings& Settings() const { return settings_; }
  bool InBootLoader() const { return mode_ != Mode::kCommands; }

 private:
  enum class Mode { kCommands, kWaitingForHeader, kReceiving };

  // Each returns false when it needs more bytes than are buffered.
  bool StepCommands(SerialReaction& reaction);
  bool StepWaitingForHeader(SerialReaction& reaction);
  bool StepReceiving(SerialReaction& reaction);
  void AnswerFrame(std::span<const std::uint8_t> frame, SerialReaction& reaction);
  bool StartsWithMarker(bool& complete) const;

  DeviceSettings defaults_;
  DeviceSettings settings_;
  std::array<std::uint8_t, 4> version_;
  Mode mode_ = Mode::kCommands;
  std::vector<std::uint8_t> buffer_;
  ImageReceiver receiver_{image_header::kKindSerial, kSerialBlockSize, true};
};

std::string SettingsText(const DeviceSettings& settings);

}  // namespace nodesim

// The serial link's command frame (an RDM-shaped request of 46 bytes), the reply read back, and the
// start marker of the device's boot loader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumivane::firmware {

// The boot loader's start command, shared with the device firmware.
inline constexpr std::string_view kSerialStartMarkerText = "LUMIVANE_IAP_BOOTLOADER_1";
inline constexpr std::size_t kSerialMarkerBytes = 25;
static_assert(kSerialStartMarkerText.size() == kSerialMarkerBytes);

inline constexpr unsigned kSerialLineBaud = 250'000;
inline constexpr unsigned kSerialBreakBaud = 57'600;  // one 0x80 at this speed: break and mark-after-break
inline constexpr std::uint8_t kSerialBreakByte = 0x80;
inline constexpr std::size_t kSerialBlockBytes = 256;
inline constexpr std::size_t kSerialReplyCapacity = 513;
inline constexpr int kSerialReplyTimeoutMs = 60;

namespace serial_frame {
inline constexpr std::size_t kBytes = 46;
inline constexpr std::size_t kStartCode = 0;
inline constexpr std::size_t kSubStartCode = 1;
inline constexpr std::size_t kMessageLength = 2;
inline constexpr std::size_t kDestinationUid = 3;  // 6 bytes
inline constexpr std::size_t kSourceUid = 9;       // 6 bytes
inline constexpr std::size_t kTransaction = 15;
inline constexpr std::size_t kPortId = 16;
inline constexpr std::size_t kMessageCount = 17;
inline constexpr std::size_t kSubDevice = 18;  // 2 bytes
inline constexpr std::size_t kCommandClass = 20;
inline constexpr std::size_t kParameterId = 21;  // high byte first
inline constexpr std::size_t kParameterLength = 23;
inline constexpr std::size_t kIpAddress = 24;  // 4 bytes, first number first
inline constexpr std::size_t kMask = 28;
inline constexpr std::size_t kGateway = 32;
inline constexpr std::size_t kUniverse = 36;  // high byte first
inline constexpr std::size_t kAddressMode = 38;
inline constexpr std::size_t kFactoryFlag = 39;
inline constexpr std::size_t kReserved = 40;  // 4 bytes; the firmware version in a reply
inline constexpr std::size_t kVersion = 40;
inline constexpr std::size_t kChecksum = 44;  // sum of bytes 0..43, high byte first

inline constexpr std::uint8_t kStartCodeRdm = 0xCC;
inline constexpr std::uint8_t kSubStartCodeMessage = 0x01;
inline constexpr std::uint8_t kParameterDataBytes = 20;
inline constexpr std::uint8_t kMessageLengthValue = 24 + kParameterDataBytes;
inline constexpr std::uint8_t kTransactionValue = 1;
inline constexpr std::uint8_t kPortIdValue = 1;
inline constexpr std::uint16_t kSettingsPid = 0x8685;
inline constexpr std::uint8_t kGetCommand = 0x20;
inline constexpr std::uint8_t kSetCommand = 0x30;
inline constexpr std::uint8_t kGetResponse = 0x21;
inline constexpr std::uint8_t kSetResponse = 0x31;
inline constexpr std::uint8_t kFactoryReset = 0xFF;
inline constexpr std::array<std::uint8_t, 6> kTargetUid{0x66, 0x66, 0x00, 0x00, 0x00, 0x01};
inline constexpr std::array<std::uint8_t, 6> kControllerUid{0x88, 0x88, 0x00, 0x00, 0x00, 0x01};
}  // namespace serial_frame

// The reply as read: one byte (the line's break) ahead of the frame.
namespace serial_reply {
inline constexpr std::size_t kFrameStart = 1;
// Enough bytes to hold every field the reply is read for (up to the firmware version's last byte).
inline constexpr std::size_t kMinBytes = kFrameStart + serial_frame::kVersion + 4;
}  // namespace serial_reply

// What SerialCommand asks for.
enum class SerialCommandKind : std::uint8_t { Write = 0, Read = 1, FactoryReset = 2 };

struct SerialSettings {
  std::array<std::uint8_t, 4> ip{};
  std::array<std::uint8_t, 4> mask{};
  std::array<std::uint8_t, 4> gateway{};
  std::uint16_t universe = 0;
  std::uint8_t address_mode = 0;  // 0 static, 1 DHCP
};

std::array<std::uint8_t, serial_frame::kBytes> SerialFrameBytes(SerialCommandKind kind,
                                                                const SerialSettings& settings);

struct SerialReply {
  std::uint8_t command_class = 0;
  std::uint16_t parameter_id = 0;
  SerialSettings settings;
  std::array<std::uint8_t, 4> version{};
};

// The reply is used only when enough bytes came and its command class is a GET or SET response.
std::optional<SerialReply> ParseSerialReply(std::span<const std::uint8_t> read);

// The four numbers joined by ".".
std::string DottedText(const std::array<std::uint8_t, 4>& quad);

}  // namespace lumivane::firmware

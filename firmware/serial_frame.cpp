/*
 * Turns serial settings into a request frame and a received reply back into settings, with both
 * directions using the same field offsets so that they stay in step. The functions hold no state
 * and do no port work: the caller sends the returned array and passes in the bytes it read.
 */
#include "firmware/serial_frame.h"

#include <algorithm>
#include <numeric>

#include "artnet/bytes.h"

namespace lumivane::firmware {

namespace frame = serial_frame;

std::array<std::uint8_t, frame::kBytes> SerialFrameBytes(SerialCommandKind kind,
                                                         const SerialSettings& settings) {
  // Zero-filling matters: the message count, sub-device and reserved bytes are never assigned
  // below, yet they go out and are summed.
  std::array<std::uint8_t, frame::kBytes> f{};
  f[frame::kStartCode] = frame::kStartCodeRdm;
  f[frame::kSubStartCode] = frame::kSubStartCodeMessage;
  f[frame::kMessageLength] = frame::kMessageLengthValue;
  std::copy(frame::kTargetUid.begin(), frame::kTargetUid.end(), f.begin() + frame::kDestinationUid);
  std::copy(frame::kControllerUid.begin(), frame::kControllerUid.end(), f.begin() + frame::kSourceUid);
  f[frame::kTransaction] = frame::kTransactionValue;
  f[frame::kPortId] = frame::kPortIdValue;
  // A factory reset is also a SET; only the flag at offset 39 tells it from a write.
  f[frame::kCommandClass] = kind == SerialCommandKind::Read ? frame::kGetCommand : frame::kSetCommand;
  bytes::PutBe16(f, frame::kParameterId, frame::kSettingsPid);
  f[frame::kParameterLength] = frame::kParameterDataBytes;
  std::copy(settings.ip.begin(), settings.ip.end(), f.begin() + frame::kIpAddress);
  std::copy(settings.mask.begin(), settings.mask.end(), f.begin() + frame::kMask);
  std::copy(settings.gateway.begin(), settings.gateway.end(), f.begin() + frame::kGateway);
  bytes::PutBe16(f, frame::kUniverse, settings.universe);
  f[frame::kAddressMode] = settings.address_mode;
  f[frame::kFactoryFlag] = kind == SerialCommandKind::FactoryReset ? frame::kFactoryReset : 0;
  // Must come after every field is set. The 0u makes the sum unsigned; a byte-sized start would
  // wrap at 256. The largest sum, 44 * 255 = 11220, fits 16 bits.
  const unsigned sum = std::accumulate(f.begin(), f.begin() + frame::kChecksum, 0u);
  bytes::PutBe16(f, frame::kChecksum, static_cast<std::uint16_t>(sum & 0xFFFF));
  return f;
}

std::optional<SerialReply> ParseSerialReply(std::span<const std::uint8_t> read) {
  // The minimum is 1 + 40 + 4 = 45 bytes, so the highest index read below, f[43], stays inside the
  // span.
  if (read.size() < serial_reply::kMinBytes) return std::nullopt;
  const std::span<const std::uint8_t> f = read.subspan(serial_reply::kFrameStart);
  SerialReply reply;
  reply.command_class = f[frame::kCommandClass];
  if (reply.command_class != frame::kGetResponse && reply.command_class != frame::kSetResponse) {
    return std::nullopt;
  }
  reply.parameter_id = bytes::GetBe16(f, frame::kParameterId);
  auto quad = [f](std::size_t at) {
    std::array<std::uint8_t, 4> q{};
    std::copy_n(f.begin() + static_cast<std::ptrdiff_t>(at), 4, q.begin());
    return q;
  };
  reply.settings.ip = quad(frame::kIpAddress);
  reply.settings.mask = quad(frame::kMask);
  reply.settings.gateway = quad(frame::kGateway);
  reply.settings.universe = bytes::GetBe16(f, frame::kUniverse);
  reply.settings.address_mode = f[frame::kAddressMode];
  reply.version = quad(frame::kVersion);
  return reply;
}

std::string DottedText(const std::array<std::uint8_t, 4>& quad) {
  return std::to_string(quad[0]) + "." + std::to_string(quad[1]) + "." + std::to_string(quad[2]) + "." +
         std::to_string(quad[3]);
}

}  // namespace lumivane::firmware

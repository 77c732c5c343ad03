/*
 * Plays a device on a serial line that answers settings frames and takes a firmware image through
 * its boot loader. Feed collects incoming bytes in buffer_ and lets the step of the current mode
 * consume them from the front, so frames may arrive cut at any point. The boot loader marker leads
 * from commands to waiting for a header, an accepted header leads to receiving blocks, and the end
 * of the image leads back to commands. Quiet is the way out of a download that stalls. Log lines
 * and reply bytes are gathered in the SerialReaction handed back to the caller.
 */
#include "nodesim/serial_device.h"

#include <algorithm>
#include <numeric>

#include "nodesim/byte_io.h"

namespace nodesim {

namespace frame = settings_frame;

namespace {

constexpr std::uint8_t kToolBreakByte = 0x80;  // the tool's break: one 0x80 at a lower speed

std::string Quad(const std::array<std::uint8_t, 4>& q) {
  return std::to_string(q[0]) + "." + std::to_string(q[1]) + "." + std::to_string(q[2]) + "." +
         std::to_string(q[3]);
}

std::array<std::uint8_t, 4> QuadAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return {GetU8(bytes, at), GetU8(bytes, at + 1), GetU8(bytes, at + 2), GetU8(bytes, at + 3)};
}

// Sums every byte before the checksum field, start code included, and keeps the low 16 bits: a sum
// of 0x10234 gives 0x0234. Used both to check requests and to seal replies, so the two cannot
// drift apart.
std::uint16_t Checksum(std::span<const std::uint8_t> frame_bytes) {
  return static_cast<std::uint16_t>(
      std::accumulate(frame_bytes.begin(), frame_bytes.begin() + frame::kChecksum, 0u) & 0xFFFF);
}

// Why a buffered settings frame is not one the device takes; empty when it is.
std::string FrameFault(std::span<const std::uint8_t> f) {
  // The first fault found is the one reported. Sub-start code and length come first, because the
  // later fields mean something only in a settings frame.
  if (GetU8(f, frame::kSubStartCode) != frame::kMessageSubStartCode ||
      GetU8(f, frame::kMessageLength) != frame::kLength) {
    return "not a settings frame";
  }
  if (GetU16Be(f, frame::kChecksum) != Checksum(f)) return "bad checksum";
  if (GetU16Be(f, frame::kPid) != frame::kSettingsPid) return "unknown PID";
  const std::uint8_t command = GetU8(f, frame::kCommandClass);
  if (command != frame::kGet && command != frame::kSet) return "unknown command class";
  return {};
}

}  // namespace

std::string SettingsText(const DeviceSettings& s) {
  return "IP " + Quad(s.ip) + ", mask " + Quad(s.mask) + ", gateway " + Quad(s.gateway) + ", universe " +
         std::to_string(s.universe) + ", " + (s.address_mode == 1 ? "DHCP" : "static");
}

// The defaults are kept beside the working settings so that a factory reset can restore them.
SerialDevice::SerialDevice(const DeviceSettings& defaults, std::array<std::uint8_t, 4> version)
    : defaults_(defaults), settings_(defaults), version_(version) {}

SerialReaction SerialDevice::Feed(std::span<const std::uint8_t> bytes) {
  SerialReaction reaction;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  // A step returns false when it needs more bytes, and the rest then waits in buffer_ for the next
  // Feed. Steps that return true have removed bytes from the front, which is what ends the loop.
  // The mode is looked up again each round, so a marker and the header after it can arrive in one
  // call. The steps read buffer_.front(), hence the check for empty.
  for (bool progress = true; progress && !buffer_.empty();) {
    switch (mode_) {
      case Mode::kCommands:
        progress = StepCommands(reaction);
        break;
      case Mode::kWaitingForHeader:
        progress = StepWaitingForHeader(reaction);
        break;
      case Mode::kReceiving:
        progress = StepReceiving(reaction);
        break;
    }
  }
  return reaction;
}

// For the caller to use when the line has fallen silent. It acts only during a download; in the
// other modes a partial frame stays buffered.
SerialReaction SerialDevice::Quiet() {
  SerialReaction reaction;
  if (mode_ != Mode::kReceiving) return reaction;
  // Built before the reset below, which would lose the counts. With 3 blocks taken, block 4 is
  // named as missing.
  reaction.lines.push_back("missing block " + std::to_string(receiver_.BlocksTaken() + 1) + " of " +
                           std::to_string(receiver_.BlocksExpected()) + ": the line went quiet with " +
                           std::to_string(buffer_.size()) + " bytes of it; image dropped");
  receiver_.Reset();
  buffer_.clear();
  // The device stays in its boot loader, so a new header can start the download again without
  // going through the command mode.
  mode_ = Mode::kWaitingForHeader;
  return reaction;
}

// True when the buffered bytes agree with the marker as far as they go. `complete` tells a whole
// marker from a beginning that may still grow into one, and means something only when the result
// is true.
bool SerialDevice::StartsWithMarker(bool& complete) const {
  const std::size_t n = std::min(buffer_.size(), kBootLoaderMarker.size());
  complete = n == kBootLoaderMarker.size();
  return std::equal(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n),
                    kBootLoaderMarker.begin());
}

bool SerialDevice::StepCommands(SerialReaction& reaction) {
  bool complete = false;
  if (buffer_.front() == kBootLoaderMarker.front() && StartsWithMarker(complete)) {
    // Only part of the marker is here; dropping it now would lose a marker split between two Feed
    // calls.
    if (!complete) return false;
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(kBootLoaderMarker.size()));
    mode_ = Mode::kWaitingForHeader;
    reaction.lines.push_back("boot loader started");
    return true;
  }
  if (buffer_.front() == frame::kRdmStartCode) {
    if (buffer_.size() < frame::kSize) return false;
    const std::span<const std::uint8_t> f(buffer_.data(), frame::kSize);
    if (const std::string fault = FrameFault(f); !fault.empty()) {
      reaction.lines.push_back("a frame starting CC: " + fault + "; ignored");
      // Only the CC is dropped, not a whole frame's length: it may have been a stray byte, and a
      // real frame may start among the bytes after it.
      buffer_.erase(buffer_.begin());
      return true;
    }
    // Must come before the erase, since f points into buffer_.
    AnswerFrame(f, reaction);
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(frame::kSize));
    return true;
  }
  // The tool's break byte, and anything else between frames.
  if (buffer_.front() != kToolBreakByte) reaction.lines.push_back("a stray byte ignored");
  buffer_.erase(buffer_.begin());
  return true;
}

bool SerialDevice::StepWaitingForHeader(SerialReaction& reaction) {
  bool complete = false;
  if (buffer_.front() == kBootLoaderMarker.front() && StartsWithMarker(complete)) {
    if (!complete) return false;
    // The tool repeats the marker until the user starts the download.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(kBootLoaderMarker.size()));
    return true;
  }
  if (buffer_.front() == image_header::kKindSerial) {
    if (buffer_.size() < image_header::kSize) return false;
    reaction.lines.push_back(
        receiver_.TakeHeader(std::span<const std::uint8_t>(buffer_.data(), image_header::kSize)));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(image_header::kSize));
    // If the receiver holds no header after TakeHeader, the mode stays and the next header is
    // awaited.
    if (receiver_.HasHeader()) mode_ = Mode::kReceiving;
    return true;
  }
  // Anything else is dropped without a log line, one byte at a time, until a marker or header
  // lines up.
  buffer_.erase(buffer_.begin());
  return true;
}

// Blocks are cut by size alone. Nothing is searched for here, so image bytes that look like a
// marker or a frame start are taken as data.
bool SerialDevice::StepReceiving(SerialReaction& reaction) {
  if (buffer_.size() < kSerialBlockSize) return false;
  const auto result = receiver_.TakeBlock(std::span<const std::uint8_t>(buffer_.data(), kSerialBlockSize));
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(kSerialBlockSize));
  // No result means that more blocks are to come; a text ends the download.
  if (result) {
    reaction.lines.push_back(*result);
    // The new firmware runs: the device answers settings frames again.
    mode_ = Mode::kCommands;
    receiver_.Reset();
  }
  return true;
}

// Applies a frame that FrameFault has passed, so a command that is not GET is SET. The reply is
// filled from settings_ after the change and thus shows a SET's new values or the restored
// defaults.
void SerialDevice::AnswerFrame(std::span<const std::uint8_t> f, SerialReaction& reaction) {
  const std::uint8_t command = GetU8(f, frame::kCommandClass);
  if (command == frame::kGet) {
    reaction.lines.push_back("settings read: " + SettingsText(settings_));
  } else if (GetU8(f, frame::kFactory) == frame::kFactoryFlag) {
    settings_ = defaults_;
    reaction.lines.push_back("factory reset: " + SettingsText(settings_));
  } else {
    settings_.ip = QuadAt(f, frame::kIp);
    settings_.mask = QuadAt(f, frame::kMask);
    settings_.gateway = QuadAt(f, frame::kGateway);
    settings_.universe = GetU16Be(f, frame::kUniverse);
    settings_.address_mode = GetU8(f, frame::kAddressMode);
    reaction.lines.push_back("settings written: " + SettingsText(settings_));
  }
  std::array<std::uint8_t, frame::kSize> r{};
  PutU8(r, frame::kStartCode, frame::kRdmStartCode);
  PutU8(r, frame::kSubStartCode, frame::kMessageSubStartCode);
  PutU8(r, frame::kMessageLength, frame::kLength);
  // Source and destination trade places, so the reply goes back to the asker; the transaction
  // number is echoed so it can be matched to its request.
  PutBytes(r, frame::kDestination, f.subspan(frame::kSource, 6));
  PutBytes(r, frame::kSource, f.subspan(frame::kDestination, 6));
  PutU8(r, frame::kTransaction, GetU8(f, frame::kTransaction));
  PutU8(r, frame::kPortOrResponse, 0x00);  // ACK
  PutU8(r, frame::kCommandClass, command == frame::kGet ? frame::kGetResponse : frame::kSetResponse);
  PutU16Be(r, frame::kPid, frame::kSettingsPid);
  PutU8(r, frame::kDataLength, 20);
  PutBytes(r, frame::kIp, settings_.ip);
  PutBytes(r, frame::kMask, settings_.mask);
  PutBytes(r, frame::kGateway, settings_.gateway);
  PutU16Be(r, frame::kUniverse, settings_.universe);
  PutU8(r, frame::kAddressMode, settings_.address_mode);
  PutBytes(r, frame::kVersion, version_);
  // Comes last because it sums all the fields written above. The break byte sent ahead of the
  // frame is not part of it.
  PutU16Be(r, frame::kChecksum, Checksum(r));
  reaction.reply.push_back(frame::kBreakByte);
  reaction.reply.insert(reaction.reply.end(), r.begin(), r.end());
}

}  // namespace nodesim

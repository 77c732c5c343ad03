/*
 * Lays out one ArtPollReply from a node's settings and its current status. BuildPollReply starts
 * with a packet of zeros and writes each field at its offset from the layout header, so bytes it
 * does not touch go out as 0. It keeps no state: the caller supplies the reply counter and the
 * output flags with each call.
 */
#include "nodesim/poll_reply.h"

#include <cstdio>

#include "nodesim/artnet_header.h"
#include "nodesim/byte_io.h"

namespace nodesim {
namespace {

namespace reply = artnet::poll_reply;

constexpr std::uint16_t kFirmwareVersion = 0x0100;
constexpr std::uint16_t kOemUnknown = 0x00FF;
// The ESTA block set aside for prototypes: a simulator has no manufacturer ID of its own.
constexpr std::uint16_t kEstaPrototype = 0x7FF0;
constexpr std::uint8_t kAcnPriorityDefault = 100;
constexpr std::uint8_t kRootBindIndex = 1;
// Keeps the counter in NodeReport at four digits: reply 10000 shows as 0000 and reply 12345 as
// 2345.
constexpr unsigned kNodeReportCounterModulo = 10000;

}  // namespace

PollReplyPacket BuildPollReply(const NodeSettings& settings, const PollReplyStatus& status) {
  PollReplyPacket packet{};
  // A view of packet, not a copy: everything written through it lands in the array that is
  // returned.
  const std::span<std::uint8_t> bytes(packet);
  artnet::PutIdAndOpCode(bytes, artnet::OpCode::kPollReply);
  settings.ip.PutBytes(bytes, reply::kIpAddress);
  // Byte order differs from field to field. The port and the ESTA code go low byte first, so 6454
  // (0x1936) is sent as 36 19, while the other 16-bit fields here go high byte first.
  PutU16Le(bytes, reply::kPort, artnet::kUdpPort);
  PutU16Be(bytes, reply::kVersInfo, kFirmwareVersion);
  // The Port-Address is spread over three fields. For 291 (0x123), Net 1 goes here, Sub-Net 2 into
  // SubSwitch and universe 3 into the SwOut byte of the output.
  PutU8(bytes, reply::kNetSwitch, settings.net & artnet::address::kNetMask);
  PutU8(bytes, reply::kSubSwitch, settings.sub_net & artnet::address::kNibbleMask);
  PutU16Be(bytes, reply::kOem, kOemUnknown);
  PutU8(bytes, reply::kUbeaVersion, 0);
  PutU8(bytes, reply::kStatus1,
        static_cast<std::uint8_t>((status.indicators & reply::kStatus1IndicatorMask) |
                                  reply::kStatus1AddressesSetByNetwork |
                                  (status.rdm ? reply::kStatus1RdmCapable : 0)));
  PutU16Le(bytes, reply::kEstaMan, kEstaPrototype);
  PutTextField(bytes, reply::kShortName, reply::kShortNameSize, settings.short_name);
  PutTextField(bytes, reply::kLongName, reply::kLongNameSize, settings.long_name);

  std::array<char, reply::kNodeReportSize> report{};
  // The code and counter take 13 characters with their spaces, and the text gets what is left.
  // snprintf cuts a longer text and still ends it with a zero byte, which the next call needs to
  // find the end.
  std::snprintf(report.data(), report.size(), "#%04X [%04u] %s", status.report_code,
                status.reply_count % kNodeReportCounterModulo, status.report_text.c_str());
  PutTextField(bytes, reply::kNodeReport, reply::kNodeReportSize, report.data());

  PutU16Be(bytes, reply::kNumPorts, artnet::kPortCount);
  for (std::size_t port = 0; port < artnet::kPortCount; ++port) {
    // Each port is an output only, so its input status and input universe stay 0.
    PutU8(bytes, reply::kPortTypes + port, reply::kPortTypeDmxOutput);
    PutU8(bytes, reply::kGoodInput + port, 0);
    PutU8(bytes, reply::kGoodOutputA + port,
          static_cast<std::uint8_t>((status.output_has_data[port] ? reply::kGoodOutputDataTransmitted : 0) |
                                    (status.output_short[port] ? reply::kGoodOutputDmxShort : 0)));
    PutU8(bytes, reply::kSwIn + port, 0);
    PutU8(bytes, reply::kSwOut + port, settings.universe[port] & artnet::address::kNibbleMask);
    // The RDM bit here has the opposite sense to the one in Status1: it is set when RDM is
    // disabled, so a node without fixtures sets this one and clears the other.
    PutU8(bytes, reply::kGoodOutputB + port,
          static_cast<std::uint8_t>((status.rdm ? 0 : reply::kGoodOutputBRdmDisabled) |
                                    reply::kGoodOutputBContinuous));
  }
  PutU8(bytes, reply::kAcnPriority, kAcnPriorityDefault);
  PutU8(bytes, reply::kStyle, reply::kStyleNode);
  PutBytes(bytes, reply::kMac, settings.mac);
  // The bind address repeats the node's own, together with bind index 1: the node is its own root
  // device and reports all its ports in this one reply.
  settings.ip.PutBytes(bytes, reply::kBindIp);
  PutU8(bytes, reply::kBindIndex, kRootBindIndex);
  PutU8(bytes, reply::kStatus2,
        reply::kStatus2PortAddress15Bit | reply::kStatus2DhcpCapable |
            (settings.dhcp ? reply::kStatus2DhcpConfigured : 0));
  return packet;
}

}  // namespace nodesim

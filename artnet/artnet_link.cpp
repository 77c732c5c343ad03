// The one transmit and the one receive buffer, sending through the UDP endpoint, and the dispatch of
// received packets by OpCode.
#include <algorithm>
#include <array>
#include <string>

#include "app/Unit1.h"
#include "artnet/packet_id.h"

namespace lumivane {

using artnet::OpCode;

namespace {

using Handler = void (*)(TForm1&, std::span<const std::uint8_t> datagram, const std::string& from_ip);

struct Route {
  OpCode opcode;
  Handler handler;  // nullptr: recognised, no action
};

using Datagram = std::span<const std::uint8_t>;

// One row per OpCode this program knows; a handler gets only the packets of its row. ArtNzs carries
// levels too, but the monitor shows only ArtDmx.
const std::array kRoutes{
    Route{OpCode::PollReply,
          [](TForm1& f, Datagram d, const std::string& from) { f.HandleArtPollReply(d, from); }},
    Route{OpCode::Dmx, [](TForm1& f, Datagram d, const std::string& from) { f.HandleArtDmx(d, from); }},
    Route{OpCode::Nzs, nullptr},
    Route{OpCode::TodData, [](TForm1& f, Datagram d, const std::string& from) { f.HandleTodData(d, from); }},
    Route{OpCode::Rdm, [](TForm1& f, Datagram d, const std::string& from) { f.HandleRdmReply(d, from); }},
    Route{OpCode::IpProgReply,
          [](TForm1& f, Datagram d, const std::string& from) { f.HandleArtIpProgReply(d, from); }},
    Route{OpCode::Sync, nullptr},
    Route{OpCode::Address, nullptr},
    Route{OpCode::Input, nullptr},
    Route{OpCode::TodRequest, nullptr},
    Route{OpCode::TodControl, nullptr},
    Route{OpCode::RdmSub, nullptr},
    Route{OpCode::IpProg, nullptr},
};

}  // namespace

void TForm1::BeginTxPacket(OpCode opcode, std::size_t n) {
  PackArtNetHeader(opcode, std::span<std::uint8_t>(TxPacket).first(n));
}

void TForm1::SendTxPacket(const std::string& destination, std::size_t n) {
  services_.udp.SendTo(destination, artnet::kPort, std::span<const std::uint8_t>(TxPacket).first(n));
}

std::error_code TForm1::SendTxPacketReporting(const std::string& destination, std::size_t n) {
  return services_.udp.SendToReporting(destination, artnet::kPort,
                                       std::span<const std::uint8_t>(TxPacket).first(n));
}

void TForm1::NMUDP1DataReceived(std::span<const std::uint8_t> datagram, std::string_view from_ip) {
  const std::size_t n = std::min(datagram.size(), RxPacket.size());
  std::copy_n(datagram.begin(), n, RxPacket.begin());
  // The bytes after the end of a datagram read as 0: a short packet never borrows the fields of an
  // earlier, longer one (a short ArtPollReply would otherwise carry another node's MAC address).
  if (n < rx_bytes_held_)
    std::fill(RxPacket.begin() + static_cast<std::ptrdiff_t>(n),
              RxPacket.begin() + static_cast<std::ptrdiff_t>(rx_bytes_held_), 0);
  rx_bytes_held_ = n;
  if (n > 0) DispatchArtNetPacket(std::span<const std::uint8_t>(RxPacket).first(n), std::string(from_ip));
}

void TForm1::DispatchArtNetPacket(std::span<const std::uint8_t> datagram, const std::string& from_ip) {
  const std::optional<OpCode> opcode = ArtNetOpCode(datagram);
  if (!opcode) return;
  for (const Route& route : kRoutes) {
    if (route.opcode == *opcode) {
      if (route.handler != nullptr) route.handler(*this, datagram, from_ip);
      return;
    }
  }
}

}  // namespace lumivane

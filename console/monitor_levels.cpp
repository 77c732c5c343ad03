// Reading the fields of a received ArtDmx that the monitor and the recording use.
#include <algorithm>

#include "artnet/artnet_protocol.h"
#include "artnet/bytes.h"
#include "artnet/port_address.h"
#include "console/monitor.h"

namespace lumivane {

namespace dmx = artnet::dmx;

std::uint16_t ReceivedPortAddress(std::span<const std::uint8_t> datagram) {
  return JoinPortAddress(bytes::Get8(datagram, dmx::kNet), bytes::Get8(datagram, dmx::kSubUni));
}

std::size_t CopyReceivedLevels(std::span<const std::uint8_t> datagram, std::span<std::uint8_t> out) {
  const std::size_t carried = datagram.size() > dmx::kData ? datagram.size() - dmx::kData : 0;
  const std::size_t declared = bytes::GetBe16(datagram, dmx::kLengthHi);
  const std::size_t n = std::min({declared, carried, dmx::kSlots, out.size()});
  if (n > 0) std::copy_n(datagram.subspan(dmx::kData).begin(), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), std::uint8_t{0});
  return n;
}

}  // namespace lumivane

// Reading the fields of a received ArtDmx that the monitor and the recording use.
#include <algorithm>

#include "artnet/art_dmx.h"
#include "console/monitor.h"

namespace lumivane {

std::uint16_t ReceivedPortAddress(std::span<const std::uint8_t> datagram) {
  return artnet::ParseArtDmx(datagram).port_address;
}

std::size_t CopyReceivedLevels(std::span<const std::uint8_t> datagram, std::span<std::uint8_t> out) {
  const std::span<const std::uint8_t> levels = artnet::ParseArtDmx(datagram).levels;
  const std::size_t n = std::min(levels.size(), out.size());
  std::copy_n(levels.begin(), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), std::uint8_t{0});
  return n;
}

}  // namespace lumivane

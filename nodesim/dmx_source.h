// ArtDmx that a simulated node sends of its own, for a controller's monitor to show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "nodesim/artnet_layout.h"

namespace nodesim {

enum class DmxPattern {
  kRamp,    // channel c at level c mod 256, the same in every frame
  kMoving,  // the ramp shifted up by one level per frame
};

std::optional<DmxPattern> ParseDmxPattern(std::string_view name);

using DmxPacket = std::array<std::uint8_t, artnet::dmx::kMaxSize>;

class DmxSource {
 public:
  // slots: the Length the frames declare and carry, 1..512.
  DmxSource(std::uint16_t port_address, DmxPattern pattern, std::size_t slots = artnet::dmx::kMaxSlots)
      : port_address_(port_address), pattern_(pattern), slots_(slots) {}

  // The next frame, sequence 1..255 and round again (0 would switch sequencing off); the first Size()
  // bytes are the datagram.
  DmxPacket NextPacket();
  std::size_t Size() const { return artnet::dmx::kData + slots_; }
  std::uint16_t PortAddress() const { return port_address_; }
  std::uint64_t FramesBuilt() const { return frames_; }

 private:
  std::uint16_t port_address_;
  DmxPattern pattern_;
  std::size_t slots_;
  std::uint64_t frames_ = 0;
};

}  // namespace nodesim
